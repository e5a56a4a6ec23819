// One main for every test program: a QApplication (offscreen in CI) so
// that windows, models and timers work, then GoogleTest. The rules-only areas
// get a QCoreApplication: they link no window module. Like the program's, it
// catches and reports an exception that leaves an event handler.
// Several test areas share one program (lumaro_test in cmake/Lumaro.cmake):
// --lumaro_area=<folder below tests/> runs only the tests whose source file
// lies in that folder (not in one below it), as the area's own program did.
#include "platform/ui/guarded_application.h"
#ifdef LUMARO_TEST_RULES_ONLY
#include <QtCore/QCoreApplication>
using TestApplication = platform::ui::GuardedApplication<QCoreApplication>;
#else
#include <QtWidgets/QApplication>
using TestApplication = platform::ui::GuardedApplication<QApplication>;
#endif
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const char kAreaOption[] = "--lumaro_area=";

// The folder of a source file as the compiler named it (absolute, or relative
// with "..": unity batches include their sources by relative paths), with
// "." and "name/.." taken out.
std::string folderOf(const std::string& file)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= file.size()) {
        std::size_t end = file.find('/', start);
        if (end == std::string::npos) end = file.size();
        const std::string part = file.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty() && !parts.back().empty() && parts.back() != "..") parts.pop_back();
            else parts.push_back(part);
        } else if (part != "." && !(part.empty() && !parts.empty())) {
            parts.push_back(part);
        }
        start = end + 1;
    }
    if (!parts.empty()) parts.pop_back(); // the file's own name
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

bool inArea(const char* file, const std::string& area)
{
    const std::string folder = folderOf(file ? file : "");
    const std::string want = "tests/" + area;
    return folder == want
        || (folder.size() > want.size() && folder.compare(folder.size() - want.size(), want.size(), want) == 0
            && folder[folder.size() - want.size() - 1] == '/');
}

// GoogleTest's filter: patterns with * and ? separated by ':', then
// optionally '-' and the patterns excluded.
bool matchesPattern(const char* pattern, const char* end, const char* name)
{
    if (pattern == end) return *name == '\0';
    if (*pattern == '*')
        return matchesPattern(pattern + 1, end, name) || (*name && matchesPattern(pattern, end, name + 1));
    if (!*name) return false;
    return (*pattern == '?' || *pattern == *name) && matchesPattern(pattern + 1, end, name + 1);
}

bool matchesAny(const std::string& patterns, const std::string& name)
{
    std::size_t start = 0;
    while (true) {
        std::size_t end = patterns.find(':', start);
        if (end == std::string::npos) end = patterns.size();
        if (matchesPattern(patterns.data() + start, patterns.data() + end, name.c_str())) return true;
        if (end == patterns.size()) return false;
        start = end + 1;
    }
}

bool matchesFilter(const std::string& filter, const std::string& name)
{
    const std::size_t dash = filter.find('-');
    std::string positive = filter.substr(0, dash);
    if (positive.empty()) positive = "*";
    return matchesAny(positive, name)
        && (dash == std::string::npos || !matchesAny(filter.substr(dash + 1), name));
}

// Narrows the filter to the area's tests. A program holding only the area's
// tests runs as it always did. False if the area is wrong for this program.
bool selectArea(const std::string& area)
{
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    const std::string filter = ::testing::GTEST_FLAG(filter);
    std::map<std::string, int> names; // full name -> tests of that name outside the area
    int inside = 0, outside = 0;
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(t);
            const std::string name = std::string(suite.name()) + "." + test.name();
            if (inArea(test.file(), area)) {
                ++inside;
                names.emplace(name, 0);
            } else {
                ++outside;
            }
        }
    }
    if (inside == 0) {
        std::fprintf(stderr, "no test of this program lies in tests/%s\n", area.c_str());
        return false;
    }
    if (outside == 0) return true;
    std::string chosen;
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        std::vector<std::string> picked;
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(t);
            const std::string name = std::string(suite.name()) + "." + test.name();
            const bool mine = inArea(test.file(), area);
            if (!mine && names.count(name)) {
                std::fprintf(stderr, "test %s of tests/%s has the name of a test of another area in this program"
                                     " (%s): give the areas programs of their own\n",
                             name.c_str(), area.c_str(), test.file());
                return false;
            }
            if (mine && matchesFilter(filter, name)) picked.push_back(name);
        }
        if (picked.empty()) continue;
        if (!chosen.empty()) chosen += ':';
        if (static_cast<int>(picked.size()) == suite.total_test_count()) {
            chosen += std::string(suite.name()) + ".*";
        } else {
            for (std::size_t i = 0; i < picked.size(); ++i) chosen += (i ? ":" : "") + picked[i];
        }
    }
    ::testing::GTEST_FLAG(filter) = chosen.empty() ? std::string("-*") : chosen;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Lumaro"));
    ::testing::InitGoogleMock(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kAreaOption, sizeof kAreaOption - 1) == 0
            && !selectArea(argv[i] + sizeof kAreaOption - 1))
            return 1;
    }
    return RUN_ALL_TESTS();
}
