#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Runtime.h"

namespace rv {
namespace {
// Reads no events and draws nothing (the windowed backend replaces it).
class HeadlessBackend final : public Backend {
public:
    bool PollEvents(World&) override { return true; }
    void Draw(World&, bool) override {}
    void Present() override {}
    bool SaveScreenshot(World&, const std::string& path) override {
        RV_LOG_WARN("PLATFORM", "no renderer in this build; screenshot %s not written", path.c_str());
        return false;
    }
};
}  // namespace

std::unique_ptr<Backend> MakeBackend(const RunOptions&) { return std::make_unique<HeadlessBackend>(); }

}  // namespace rv
