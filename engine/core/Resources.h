#pragma once
// Packaged text resources (catalogues, localization tables), loaded by path relative to the asset
// root and cached. A path that would leave the root, or names no file, yields nothing and one log line.
#include <string>

namespace rv {

class Resources {
public:
    Resources() = delete;
    /// The bytes of the text file at `relative` (e.g. "Localization/EN.txt"), read on the first call
    /// and kept; null when there is none. The pointer stays valid until ClearCache().
    static const std::string* LoadText(const std::string& relative);
    /// Forgets every loaded text (tests; a changed asset root is noticed without it).
    static void ClearCache();
};

}  // namespace rv
