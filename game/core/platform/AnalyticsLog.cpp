/*
 * Turns events and user properties into single JSON lines and appends them to a file in the data
 * folder. Each logging call starts with Head, which leaves the object open, adds its own members
 * and the closing brace, and hands the line to Append. Names, parameters and text values pass
 * through JsonString, so a quote or line break inside them cannot end the string or split the
 * line.
 */
#include "game/core/platform/AnalyticsLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/AppendFile.h"

namespace rovanta {
namespace {

bool gEchoToLog = false;

std::string UtcTimestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    // Taken from the same clock reading as the seconds, so the two parts belong together; a count
    // of 1700000000123 ms leaves 123.
    const int ms = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    ::gmtime_r(&secs, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    return buf;
}

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one.
size_t Utf8Length(const std::string& s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n;
    uint32_t cp;
    if (c < 0x80) return 1;
    // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so the ranges
    // leave them out.
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, cp = c & 0x07;
    else
        return 0;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 2, 130, 8364, which is U+20AC.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// Appends one line in a single write, each event on a line of its own even after a write was cut
// short. A failure is logged once until a write succeeds again (a full disk fails every event).
void Append(const std::string& json) {
    static bool failing = false;
    const std::string path = AnalyticsLog::FilePath();
    const rv::AppendResult written = rv::AppendLineToFile(path, json + "\n");
    if (!written.ok && !failing) RV_LOG_WARN("ANALYTICS", "cannot write %s: %s", path.c_str(), written.error.c_str());
    failing = !written.ok;
    // Echoed even when the write failed, so the debug log can hold events the file lacks.
    if (gEchoToLog) RV_LOG_INFO("ANALYTICS", "%s", json.c_str());
}

// Returns an object without its closing brace, as in {"time":"...","name":"x"; the caller must add
// it. nameMember goes in unescaped, so it has to be plain text.
std::string Head(const char* nameMember, const std::string& name) {
    return "{\"time\":\"" + UtcTimestamp() + "\",\"" + nameMember + "\":" + AnalyticsLog::JsonString(name);
}

}  // namespace

void AnalyticsLog::SetEchoToLog(bool echo) { gEchoToLog = echo; }

std::string AnalyticsLog::FilePath() { return rv::paths::DataFile("analytics.jsonl"); }

std::string AnalyticsLog::JsonString(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else if (c < 0x80) {
                    out.push_back(char(c));
                } else if (const size_t n = Utf8Length(text, i)) {
                    out.append(text, i, n);
                    i += n;
                    // Continues the for loop past the ++i below, since i already stands after the
                    // whole sequence.
                    continue;
                } else {
                    // Replaces one byte and moves on by one, so a cut-off E2 82 at the end yields
                    // two replacement characters.
                    out += "\\ufffd";
                }
        }
        ++i;
    }
    out.push_back('"');
    return out;
}

void AnalyticsLog::LogEvent(const std::string& name) { Append(Head("name", name) + "}"); }

void AnalyticsLog::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    Append(Head("name", name) + ",\"parameter\":" + JsonString(parameter) + ",\"value\":" + JsonString(value) + "}");
}

void AnalyticsLog::LogEvent(const std::string& name, const std::string& parameter, int32_t value) {
    // The number is written bare, without quotes, which tells it apart from a text value such as
    // "5".
    Append(Head("name", name) + ",\"parameter\":" + JsonString(parameter) + ",\"value\":" + std::to_string(value) +
           "}");
}

void AnalyticsLog::SetUserProperty(const std::string& name, const std::string& value) {
    Append(Head("user_property", name) + ",\"value\":" + JsonString(value) + "}");
}

}  // namespace rovanta
