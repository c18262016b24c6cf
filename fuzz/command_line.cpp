// The command line: the input is the arguments, separated by NUL bytes.
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rovanta::fuzz::QuietLog();
    std::vector<std::string> args = {"rovanta"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(char(data[i]));
        }
    }
    if (!current.empty()) args.push_back(current);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    rovanta::CommandLine cl;
    std::string error;
    if (rovanta::ParseCommandLine(int(args.size()), argv.data(), cl, error)) {
        // What is taken stays within what the help promises.
        if (cl.run.windowWidth < rovanta::kMinWindowSide || cl.run.windowWidth > rovanta::kMaxWindowWidth ||
            cl.run.windowHeight < rovanta::kMinWindowSide || cl.run.windowHeight > rovanta::kMaxWindowHeight ||
            cl.run.frames < -1)
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();  // every refusal says why
    }
    return 0;
}
