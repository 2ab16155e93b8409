/*
 * Tests the ticker file parser, its date-time reader and the text builder. ParseTickerFile turns
 * five-line records (start, end, display count, keyword, message) into TickerRecord values, and
 * BuildTickerText joins the messages that are active for a keyword list, a counter and a time. The
 * layout tests parse kTwoRecords as the reference and compare serialised results. Times are
 * compared as mktime seconds with daylight saving off, so fields that are out of range compare
 * equal to their normalised form.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "ticker/TickerFile.h"

namespace {

using namespace std::string_literals;

// Months and years are given as written and offset the way std::tm needs them (month - 1, year -
// 1900); seconds stay 0.
std::tm Local(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = 0;
    return t;
}

// Takes the tm by value because mktime rewrites its argument; forcing tm_isdst to 0 keeps both
// sides of a comparison on one offset.
std::time_t Seconds(std::tm t) {
    t.tm_isdst = 0;
    return std::mktime(&t);
}

const char* const kTwoRecords =
    "1/1/2020 9:00 AM\n12/31/2020 11:00 PM\n5\nALL\nFirst message\n"
    "2/1/2020 10:00 AM\n3/1/2020 10:00 AM\n-2\nVEXLO\nSecond message\n";

// Cuts just before the second record's start line, which leaves the first record's five lines and
// their final newline.
std::string FirstRecord() {
    std::string all = kTwoRecords;
    return all.substr(0, all.find("2/1/2020"));
}

std::string WithoutLastChar(std::string s) {
    s.pop_back();
    return s;
}

// Writes one line per record so that a mismatch shows as a readable string diff.
std::string Records(const std::vector<TickerRecord>& records) {
    std::string s;
    for (const auto& r : records) {
        s += std::to_string(Seconds(r.start)) + "|" + std::to_string(Seconds(r.end)) + "|" +
             std::to_string(r.displayCount) + "|" + r.keyword + "|" + r.message + "\n";
    }
    return s;
}

struct LayoutCase {
    const char* name;
    std::string text;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class TickerFileLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(TickerFileLayout, GivesTheSameRecords) {
    std::vector<TickerRecord> expected, actual;
    ASSERT_TRUE(ParseTickerFile(kTwoRecords, expected));
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_TRUE(ParseTickerFile(GetParam().text, actual));
    EXPECT_EQ(Records(actual), Records(expected));
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
    // Searching on from p + to.size() skips the text just inserted. "\n" becomes "\n\r\n\n", which
    // contains the pattern again, so restarting at p would never end.
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, 1, to);
    return s;
}

// Each layout must give exactly the records of kTwoRecords. In the NUL case "\0" is a separate
// literal so it is not read as the octal escape "\01", and the s suffix keeps the NUL and the
// third record inside the string.
INSTANTIATE_TEST_SUITE_P(
    Cases, TickerFileLayout,
    testing::Values(LayoutCase{"CrLf", Replace(kTwoRecords, "\n", "\r\n")},
                    LayoutCase{"BlankLines", "\n\n" + Replace(kTwoRecords, "\n", "\n\r\n\n")},
                    LayoutCase{"NoFinalLineEnd", WithoutLastChar(kTwoRecords)},
                    LayoutCase{"EleventhLineIgnored", std::string(kTwoRecords) + "4/4/2020 1:00\n"},
                    LayoutCase{"TextEndsAtNul", kTwoRecords + "\0"
                                                              "1/1/2020 1:00\n1/1/2020 1:00\n1\nALL\nx\n"s}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(TickerFile, RecordFieldsInFileOrder) {
    std::vector<TickerRecord> records;
    ASSERT_TRUE(ParseTickerFile(kTwoRecords, records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].displayCount, -2);
    EXPECT_EQ(records[1].keyword, "VEXLO");
    EXPECT_EQ(records[1].message, "Second message");
    // The file carries no seconds, so tm_sec stays 0.
    EXPECT_EQ(records[0].start.tm_sec, 0);
}

TEST(TickerFile, DateOnlyLineStopsAndKeepsEarlierRecords) {
    std::vector<TickerRecord> records;
    // The second record's start line holds only a date. Parsing fails but keeps the complete
    // record before it.
    std::string text = FirstRecord() + "1/1/2020\n1/2/2020 1:00\n1\nALL\nlost\n";
    EXPECT_FALSE(ParseTickerFile(text, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, "First message");
    // The reused vector still holds one record, so each parse starts from an empty list instead of
    // appending.
    EXPECT_FALSE(ParseTickerFile(FirstRecord() + "1/1/2020 1:00\n1/2/2020\n", records));
    EXPECT_EQ(records.size(), 1u);
}

TEST(TickerFile, DisplayCountReadsLikeADecimalInteger) {
    std::vector<TickerRecord> records;
    // The count is read like strtol with clamping. Leading spaces and a plus sign pass, trailing
    // junk is ignored, no digits gives 0, and out-of-range values clamp to the 32-bit limits.
    for (auto [line, count] : std::vector<std::pair<std::string, int>>{
             {"  +7", 7}, {"-3x", -3}, {"many", 0}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}}) {
        ASSERT_TRUE(ParseTickerFile("1/1/2020 1:00\n1/1/2020 2:00\n" + line + "\nALL\nm\n", records));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].displayCount, count) << line;
    }
}

struct DateCase {
    const char* name;
    const char* line;
    std::tm expected;
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

class TickerDate : public testing::TestWithParam<DateCase> {};

TEST_P(TickerDate, ReadsMonthDayYearAndTwelveHourTime) {
    const DateCase& c = GetParam();
    std::tm t{};
    ASSERT_TRUE(ParseTickerDateTime(c.line, t));
    EXPECT_EQ(Seconds(t), Seconds(c.expected));
    EXPECT_EQ(t.tm_sec, 0);
    EXPECT_EQ(t.tm_isdst, 0);
}

// PM adds 12 to any hour, so 12:30 PM becomes hour 24, which mktime turns into 0:30 the next day.
// A missing minute reads 0, a missing year gives year 0, and an unreadable time gives midnight
// while the call still succeeds.
INSTANTIATE_TEST_SUITE_P(Cases, TickerDate,
                         testing::Values(DateCase{"SpaceAndPm", "12/31/2019 11:59 PM", Local(2019, 12, 31, 23, 59)},
                                         DateCase{"DashAndPm", "12/31/2019-11:59PM", Local(2019, 12, 31, 23, 59)},
                                         DateCase{"Am", "1/2/2020 9:05 AM", Local(2020, 1, 2, 9, 5)},
                                         DateCase{"TwentyFourHour", "1/2/2020 17:30", Local(2020, 1, 2, 17, 30)},
                                         DateCase{"NoonPmCarriesIntoNextDay", "12/31/2019 12:30 PM",
                                                  Local(2020, 1, 1, 0, 30)},
                                         DateCase{"SpacesAndDashesRun", "3/4/2021 - -  8:15", Local(2021, 3, 4, 8, 15)},
                                         DateCase{"MissingMinuteIsZero", "3/4/2021 8", Local(2021, 3, 4, 8, 0)},
                                         DateCase{"MissingYearIsZero", "3/4 8:00", Local(0, 3, 4, 8, 0)},
                                         DateCase{"MissingTimeIsMidnight", "3/4/2021 soon", Local(2021, 3, 4, 0, 0)}),
                         [](const testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

// The fields are stored unnormalised: the year minus 1900, the month counted from 0, and 11 PM as
// 23.
TEST(TickerDate, ExactFieldsOfAPmTime) {
    std::tm t{};
    ASSERT_TRUE(ParseTickerDateTime("12/31/2019 11:59 PM", t));
    EXPECT_EQ(t.tm_year, 119);
    EXPECT_EQ(t.tm_mon, 11);
    EXPECT_EQ(t.tm_mday, 31);
    EXPECT_EQ(t.tm_hour, 23);
    EXPECT_EQ(t.tm_min, 59);
}

TEST(TickerDate, HugeNumbersSaturateInsteadOfOverflowing) {
    std::tm t{};
    ASSERT_TRUE(
        ParseTickerDateTime("99999999999999999999/-99999999999999999999/99999999999999999999 "
                            "99999999999999999999:99999999999999999999 PM",
                            t));
    // The signs survive (a positive year and a negative day), so oversized numbers clamp rather
    // than wrap.
    EXPECT_GT(t.tm_year, 0);
    EXPECT_LT(t.tm_mday, 0);
}

class BuildText : public testing::Test {
protected:
    TickerRecord Record(std::tm start, std::tm end, int count, const char* keyword, const char* message) {
        return TickerRecord{start, end, count, keyword, message};
    }
    std::string Build(const std::vector<TickerRecord>& records, int counter = 0) {
        std::string out;
        BuildTickerText(records, keywords, counter, out, now);
        return out;
    }

    std::vector<std::string> keywords{"ALL", "VEXLO", "PUZZLE", "KELU"};
    // This is a fixed noon, with before and after a day either side, so records spanning them are
    // active.
    std::time_t now = Seconds(Local(2020, 6, 15, 12, 0));
    std::tm before = Local(2020, 6, 14, 12, 0);
    std::tm after = Local(2020, 6, 16, 12, 0);
};

// Messages are joined with " ... " in record order, not in the order of the keyword list.
TEST_F(BuildText, ActiveMessagesJoinInFileOrder) {
    EXPECT_EQ(Build({Record(before, after, 1, "ALL", "one"), Record(before, after, 1, "KELU", "two"),
                     Record(before, after, 1, "PUZZLE", "three")}),
              "one ... two ... three");
}

// Both bounds are inclusive: a record starting or ending exactly now still counts as active.
TEST_F(BuildText, StartAndEndMomentsThemselvesCount) {
    std::tm at = Local(2020, 6, 15, 12, 0);
    EXPECT_EQ(Build({Record(at, after, 1, "ALL", "starts"), Record(before, at, 1, "ALL", "ends")}), "starts ... ends");
}

struct HiddenCase {
    const char* name;
    TickerRecord record;
    int counter;
};

void PrintTo(const HiddenCase& c, std::ostream* os) {
    *os << c.name;
}

class BuildTextHides : public BuildText, public testing::WithParamInterface<HiddenCase> {};

TEST_P(BuildTextHides, RecordThatIsNotActive) {
    const HiddenCase& c = GetParam();
    // The count-9 record stays active while the counter is below 9, so "shown" alone means the
    // case's record was hidden.
    EXPECT_EQ(Build({Record(before, after, 9, "ALL", "shown"), c.record}, c.counter), c.counter < 9 ? "shown" : "");
}

// These copy the fixture's times, because the instantiation values are built outside any fixture.
const std::tm kBefore = Local(2020, 6, 14, 12, 0);
const std::tm kAfter = Local(2020, 6, 16, 12, 0);

// Keywords match exactly and case-sensitively, with no trimming. A record shows only while the
// counter is below its display count. Ending a minute before now or starting a minute after hides
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildTextHides,
    testing::Values(HiddenCase{"LowerCaseKeyword", {kBefore, kAfter, 5, "all", "x"}, 0},
                    HiddenCase{"KeywordWithTrailingSpace", {kBefore, kAfter, 5, "ALL ", "x"}, 0},
                    HiddenCase{"DisplayCountZero", {kBefore, kAfter, 0, "ALL", "x"}, 0},
                    HiddenCase{"CounterReachedDisplayCount", {kBefore, kAfter, 3, "ALL", "x"}, 3},
                    HiddenCase{"Expired", {Local(2020, 6, 1, 0, 0), Local(2020, 6, 15, 11, 59), 5, "ALL", "x"}, 0},
                    HiddenCase{"StartsLater", {Local(2020, 6, 15, 12, 1), kAfter, 5, "ALL", "x"}, 0}),
    [](const testing::TestParamInfo<HiddenCase>& info) { return std::string(info.param.name); });

TEST(TickerFuzz, ArbitraryTextNeverCrashes) {
    // A fixed seed gives the same input on every run.
    std::mt19937 rng(11);
    const std::string alphabet = "0123456789/:- PMAL\r\n+x";
    std::vector<TickerRecord> records;
    for (int round = 0; round < 500; ++round) {
        std::string text;
        std::size_t len = rng() % 300;
        for (std::size_t i = 0; i < len; ++i) {
            // Every third round uses raw bytes, NUL and high values included; the other rounds
            // draw from characters the parser reacts to.
            text += (round % 3 == 0) ? static_cast<char>(rng() & 0xff) : alphabet[rng() % alphabet.size()];
        }
        ParseTickerFile(text, records);
        std::string out;
        // Whatever records the last parse left, even after a failed parse, are passed to the
        // builder.
        BuildTickerText(records, {"ALL"}, 0, out, 1600000000);
    }
}

}  // namespace
