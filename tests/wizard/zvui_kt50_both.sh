#!/usr/bin/env bash
# A scripted setup with zvui, as an unattended installation would do it: a KT50 found by
# "Auto detect" on Windows 2000, configured for both services, then checked in the modem's
# memory, the registry and the dial-up phonebook.
#   zvui_kt50_both.sh BIN_DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
root=$work/root
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export ZAVERAV_ROOT=$root ZAVERAV_UI=headless ZAVERAV_DEBUG_LOG=$root/debug.log
fail() { echo "FAIL: $*" >&2; exit 1; }
ui() { "$bin/zvui" "$@" >/dev/null || fail "zvui $*"; }

"$bin/zvsys" init --os win2k --time-scale 0.05 >/dev/null
rm -f "$root"/dosdevices/com*   # only the emulated modem's port
"$bin/modemsim" --port COM3 --model KT50 >"$work/modemsim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 1 100); do grep -q '^ready' "$work/modemsim.out" && break; sleep 0.1; done
grep -q '^ready' "$work/modemsim.out" || fail "the emulator did not start"

# The Windows modem, as the system's modem installer enters it.
"$bin/zvsys" reg import - <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Enum\Root\MODEM\0000]
"Mfg"="Zaverav"
"DeviceDesc"="Zaverav KT50 CDPD"
"Driver"="{4D36E96D-E325-11CE-BFC1-08002BE10318}\\0000"

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Class\{4D36E96D-E325-11CE-BFC1-08002BE10318}\0000]
"DriverDesc"="Zaverav KT50 CDPD"
"AttachedTo"="COM3"
REG

W=class:Zurazed
"$bin/zurazed" &
ui wait $W 1021 '^Version: 4\.3\.1$' --timeout 20
ui select $W 1032 KT50
ui select $W 1031 'Auto detect'
ui click $W 121
# The protocol question (the modem takes PPP): choose PPP.
ui wait 'class:#32770' 1101 '^&PPP$' --timeout 30
ui click 'class:#32770' 1101
# Both services.
ui wait $W 1055 '^Configure for both' --timeout 30
ui click $W 1055
ui click $W 121
# The NAM.
ui wait $W 1056 '^82054E63$' --timeout 20
ui type $W 1075 5551234567
ui type $W 1076 4117
ui select $W 1077 'B Preferred'
ui click $W 121
# The CDPD account, then Finish.
ui wait $W 1090 '^0080C7A50001817$' --timeout 30
ui type $W 1016 10.1.2.3
ui type $W 1018 198.51.100.53
ui select $W 1019 'B Only'
ui click $W 121
"$bin/zvsys" wait --timeout 30 || fail "the wizard did not end"

state=$root/modem-com3.state
grep -qx 'nam1.phone = 5551234567' "$state" || fail "NAM not in the modem: $(grep nam1 "$state")"
grep -qx 'nam1.sid = 4117' "$state" || fail "system ID not in the modem"
grep -qx 'nei1 = 10.1.2.3' "$state" || fail "NEI not in the modem: $(grep nei1 "$state")"
grep -qx 'reg174 = 4' "$state" || fail "side preference not in the modem"
record=$("$bin/zvsys" reg export 'HKLM\Software\Diduvav Ura\Zededar 4-2\Zurazed')
for line in '"ComPort"="COM3"' '"ModemType"="KT50"' '"PPPSupport"=dword:00000001' '"BaudRate"=dword:00004b00'; do
  grep -qF "$line" <<<"$record" || fail "installation record lacks $line: $record"
done
phonebook=$(find "$root/drive_c" -iname 'rasphone.pbk' | head -1)
[ -n "$phonebook" ] || fail "no phonebook"
grep -q '^\[ZededarCDPD\]' "$phonebook" || fail "no ZededarCDPD entry"
grep -q '^IpDnsAddress=198.51.100.53' "$phonebook" || fail "the entry lacks the DNS address"
grep -qF 'ShellExecute: open C:\Documents and Settings\All Users\Start Menu\Programs\Zaverav Zededar' \
  "$root/debug.log" || fail "the Start-menu folder was not opened"
echo "PASS: KT50 configured for both services through zvui"
