// The udev rule's /dev/qlix-<serial> link: made only for a serial number of letters, digits, "_"
// and "-". The rule's own serial number patterns are matched here as udev matches them (fnmatch).
#include <gtest/gtest.h>

#include <fnmatch.h>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

struct SerialPatterns {
    std::vector<std::string> must;    // ATTRS{serial}=="..."
    std::vector<std::string> mustNot; // ATTRS{serial}!="..."
};

// The serial number patterns of the rule line that makes the link.
SerialPatterns LinkPatterns()
{
    std::ifstream rules(QLIX_UDEV_RULE_TEMPLATE);
    SerialPatterns patterns;
    std::string line;
    while (std::getline(rules, line)) {
        if (line.rfind('#', 0) == 0 || line.find("SYMLINK+=") == std::string::npos)
            continue;
        const std::regex key(R"re(ATTRS\{serial\}(==|!=)"([^"]*)")re");
        for (std::sregex_iterator it(line.begin(), line.end(), key), end; it != end; ++it)
            ((*it)[1] == "==" ? patterns.must : patterns.mustNot).push_back((*it)[2]);
    }
    return patterns;
}

bool MakesLink(const SerialPatterns& patterns, const std::string& serial)
{
    for (const std::string& p : patterns.must)
        if (fnmatch(p.c_str(), serial.c_str(), 0) != 0)
            return false;
    for (const std::string& p : patterns.mustNot)
        if (fnmatch(p.c_str(), serial.c_str(), 0) == 0)
            return false;
    return true;
}

TEST(UdevRule, LinkOnlyForSerialNumbersOfSafeCharacters)
{
    const SerialPatterns patterns = LinkPatterns();
    ASSERT_FALSE(patterns.must.empty()) << "no link rule in " << QLIX_UDEV_RULE_TEMPLATE;
    const std::pair<const char*, bool> cases[] = {
        {"12345678", true},
        {"AbC_09-x", true},
        {"", false},
        {"../../tty0", false},
        {"a/b", false},
        {"..", false},
        {".hidden", false},
        {"12 34", false},
        {"x*", false},
        {"x\ty", false},
        {"\xc3\xa9t\xc3\xa9", false},
        {"a$b", false},
        {"a\\b", false},
    };
    for (const auto& [serial, linked] : cases)
        EXPECT_EQ(MakesLink(patterns, serial), linked) << '"' << serial << '"';
}

} // namespace
