// A stand-in for rasd in the RAS client's tests: it listens on the root's service socket and
// answers each request with a handler the test gives; it records every request.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "zv/ras_service.h"

namespace zv::testing {

class FakeService {
public:
    using Handler = std::function<void(const ras::Message& request, ras::MessageChannel& session)>;

    FakeService(const std::filesystem::path& root, Handler handler) : handler_(std::move(handler)) {
        bool already = false;
        std::string why;
        ready_ = listener_.open(root, already, why);
        thread_ = std::thread([this] {
            while (!stop_) {
                auto session = listener_.accept(20);
                if (!session) continue;
                auto request = session->receive(5000);
                if (!request) continue;
                {
                    std::lock_guard lock(mutex_);
                    requests_.push_back(*request);
                }
                handler_(*request, *session);
            }
        });
    }
    ~FakeService() {
        stop_ = true;
        thread_.join();
        listener_.close();
    }
    bool ready() const { return ready_; }
    std::vector<ras::Message> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    Handler handler_;
    ras::ServiceListener listener_;
    bool ready_ = false;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<ras::Message> requests_;
    std::thread thread_;
};

}  // namespace zv::testing
