// Under AddressSanitizer: libzuravud.so carries its own copy of the platform layer beside the one
// the program holds and exports (see CMakeLists.txt). The library's calls reach the program's
// copy, but the sanitizer still sees each global of the layer defined twice and would stop the
// program at start as an ODR violation; that one check is switched off for the wizard.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "detect_odr_violation=0"; }
#endif
