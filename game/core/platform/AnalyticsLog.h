#pragma once
// The analytics service on this machine: every event is one JSON object a line in analytics.jsonl in
// the data folder (created readable by the owner only). Nothing leaves the machine.
//
//   {"time":"2026-03-14T15:09:26.120Z","name":"shop_skin_selected","parameter":"shop_skin_selected","value":"red"}
#include <cstdint>
#include <string>

namespace rovanta {

class AnalyticsLog {
public:
    AnalyticsLog() = delete;
    /// An event without a parameter.
    static void LogEvent(const std::string& name);
    /// An event with a text parameter.
    static void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
    /// An event with an integer parameter.
    static void LogEvent(const std::string& name, const std::string& parameter, int32_t value);
    /// A user property: {"time":...,"user_property":name,"value":value}.
    static void SetUserProperty(const std::string& name, const std::string& value);

    /// `text` as a JSON string literal, quotes included (invalid UTF-8 becomes U+FFFD).
    static std::string JsonString(const std::string& text);
    /// The file events go to: the data folder's analytics.jsonl.
    static std::string FilePath();
    /// Also writes each event's line to the debug log ("ANALYTICS: {...}"), where a browser's console
    /// shows it. Off by default.
    static void SetEchoToLog(bool echo);
};

}  // namespace rovanta
