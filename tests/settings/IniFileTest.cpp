/*
 * Tests IniFile's text functions on hand-written texts, and through CConfig on real files.
 * FindValue and SetValue are also checked as a pair: whatever SetValue writes, FindValue must read
 * back, even from random bytes. The file tests cover creating the file, keeping foreign content,
 * the size limit, things in the way of the file, and refused names and values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <random>

#include "IniFileFixture.h"

namespace {

struct FindCase {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

class IniFind : public testing::TestWithParam<FindCase> {};

TEST_P(IniFind, ReadsLikeAProfileFile) {
    const FindCase& c = GetParam();
    EXPECT_EQ(IniFile::FindValue(c.text, c.section, c.key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniFind,
    testing::Values(
        FindCase{"Plain", "[SPEED]\nPlaySpeed:=5\n", "SPEED", "PlaySpeed:", "5"},
        FindCase{"NamesIgnoreCase", "[speed]\nplayspeed:=5\n", "SPEED", "PlaySpeed:", "5"},
        FindCase{"BlanksTrimmed", "  [ SPEED ]  \r\n\t PlaySpeed:  =  5 \t\r\n", "SPEED", "PlaySpeed:", "5"},
        FindCase{"QuotesRemoved", "[S]\nk=\" a b \"\n", "S", "k", " a b "},
        FindCase{"SingleQuotesRemoved", "[S]\nk='x'\n", "S", "k", "x"},
        FindCase{"UnmatchedQuoteKept", "[S]\nk=\"x\n", "S", "k", "\"x"},
        FindCase{"FirstKeyWins", "[S]\nk=1\nk=2\n", "S", "k", "1"},
        FindCase{"FirstSectionWins", "[S]\na=1\n[S]\nk=2\n", "S", "k", std::nullopt},
        FindCase{"KeyWithoutColonIsAnotherKey", "[SPEED]\nPlaySpeed=5\n", "SPEED", "PlaySpeed:", std::nullopt},
        FindCase{"KeyInOtherSection", "[A]\nk=1\n[B]\n", "B", "k", std::nullopt},
        FindCase{"EntryBeforeAnySection", "k=1\n[S]\n", "S", "k", std::nullopt},
        FindCase{"NoLineEnd", "[S]\nk=7", "S", "k", "7"}, FindCase{"EmptyValue", "[S]\nk=\n", "S", "k", ""}),
    [](const testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST(IniFind, NulInsideValueEndsTheValue) {
    // The explicit length 12 keeps the NUL and the bytes after it; built from the literal alone,
    // the string would stop after "ab".
    std::string text("[S]\nk=ab\0cd\n", 12);
    EXPECT_EQ(IniFile::FindValue(text, "S", "k"), "ab");
}

TEST(IniParseInt, ReadsLeadingDigitsWithSignAndSaturates) {
    EXPECT_EQ(IniFile::ParseInt("42"), 42);
    EXPECT_EQ(IniFile::ParseInt("-7x"), -7);
    EXPECT_EQ(IniFile::ParseInt("+3"), 3);
    EXPECT_EQ(IniFile::ParseInt("abc"), 0);
    EXPECT_EQ(IniFile::ParseInt(""), 0);
    // Twenty digits overflow int, so ParseInt clamps to INT_MAX or INT_MIN according to the sign.
    EXPECT_EQ(IniFile::ParseInt("99999999999999999999"), INT_MAX);
    EXPECT_EQ(IniFile::ParseInt("-99999999999999999999"), INT_MIN);
}

TEST(IniSetValue, ReplacesInPlaceAndKeepsEverythingElse) {
    std::string text = "; my notes\r\n[GENERAL]\r\n  AlwaysHint: = 0 \r\nCustom=x\r\n\r\n[MINE]\r\nz=1\r\n";
    // Matching ignores case. The key's own spelling, its indentation and the blank before '='
    // stay. The blanks around the old value go, and the CRLF line ends and the other lines are
    // untouched.
    EXPECT_EQ(IniFile::SetValue(text, "general", "alwayshint:", "1"),
              "; my notes\r\n[GENERAL]\r\n  AlwaysHint: =1\r\nCustom=x\r\n\r\n[MINE]\r\nz=1\r\n");
}

TEST(IniSetValue, AppendsMissingKeyAtEndOfItsSection) {
    EXPECT_EQ(IniFile::SetValue("[A]\na=1\n\n[B]\nb=2\n", "A", "k", "v"), "[A]\na=1\nk=v\n\n[B]\nb=2\n");
    EXPECT_EQ(IniFile::SetValue("[A]\na=1", "A", "k", "v"), "[A]\na=1\nk=v\n");
    // With two sections that differ only in case, the key goes into the first one, where FindValue
    // looks, and the later "k=old" stays.
    EXPECT_EQ(IniFile::SetValue("[A]\na=1\n[a]\nk=old\n", "A", "k", "v"), "[A]\na=1\nk=v\n[a]\nk=old\n");
}

TEST(IniSetValue, AppendsMissingSectionAtEndWithTheFilesLineEnds) {
    // A new section is set off by a blank line and written with the CRLF found in the file. Text
    // without a final line end gets one first, and empty text gets no blank line at all.
    EXPECT_EQ(IniFile::SetValue("[A]\r\na=1\r\n", "B", "k", "v"), "[A]\r\na=1\r\n\r\n[B]\r\nk=v\r\n");
    EXPECT_EQ(IniFile::SetValue("[A]\na=1", "B", "k", "v"), "[A]\na=1\n\n[B]\nk=v\n");
    EXPECT_EQ(IniFile::SetValue("", "B", "k", "v"), "[B]\nk=v\n");
}

TEST(IniSetValue, ValuesThatWouldNotReadBackAreQuoted) {
    for (std::string value : {" padded ", "\"quoted\"", "plain", ""}) {
        std::string text = IniFile::SetValue("", "S", "k", value);
        // FindValue would trim blanks at a value's edges and strip wrapping quotes, so SetValue
        // must quote such values for each to come back unchanged.
        EXPECT_EQ(IniFile::FindValue(text, "S", "k"), value) << text;
    }
}

TEST_F(IniFileOnDisk, WriteKeepsForeignContent) {
    std::string original = "# comment\n[OTHER]\nkeep=me\n\n[SPEED]\nPlaySpeed:=3\n; trailing\n";
    TempDir::Put(path, original);
    CConfig config(path);
    EXPECT_TRUE(config.WriteInt("SPEED", "PlaySpeed:", 7));
    EXPECT_TRUE(config.WriteString("SOUND", "SoundFile:", "a b.wav"));
    EXPECT_EQ(TempDir::Get(path),
              "# comment\n[OTHER]\nkeep=me\n\n[SPEED]\nPlaySpeed:=7\n; trailing\n\n[SOUND]\nSoundFile:=a b.wav\n");
}

TEST_F(IniFileOnDisk, WriteCreatesTheFile) {
    CConfig config(path);
    EXPECT_TRUE(config.WriteInt("SPEED", "PlaySpeed:", -4));
    EXPECT_EQ(config.ReadInt("SPEED", "PlaySpeed:", 2), -4);
}

TEST_F(IniFileOnDisk, WriteIntoMissingFolderIsReported) {
    EXPECT_FALSE(CConfig(dir.File("absent/Zolvane.ini")).WriteInt("A", "a", 1));
    TempDir::Put(dir.File("plain"), "x");
    EXPECT_FALSE(CConfig(dir.File("plain/Zolvane.ini")).WriteInt("A", "a", 1));
    EXPECT_EQ(TempDir::Get(dir.File("plain")), "x");
}

TEST_F(IniFileOnDisk, OversizedFileIsNeitherReadNorRewritten) {
    // The header plus kMaxFileSize bytes goes past the limit. The read therefore falls back to the
    // default 9 and the write is refused; the unchanged size shows the file was not rewritten.
    std::string big = "[A]\na=1\n" + std::string(IniFile::kMaxFileSize, 'x');
    TempDir::Put(path, big);
    CConfig config(path);
    EXPECT_EQ(config.ReadInt("A", "a", 9), 9);
    EXPECT_FALSE(config.WriteInt("A", "a", 2));
    EXPECT_EQ(std::filesystem::file_size(path), big.size());
}

TEST_F(IniFileOnDisk, DirectoryInPlaceOfFileReadsDefaultsAndRefusesWrite) {
    std::filesystem::create_directory(path);
    CConfig config(path);
    EXPECT_EQ(config.ReadString("A", "a", "dflt"), "dflt");
    EXPECT_FALSE(config.WriteInt("A", "a", 2));
}

TEST_F(IniFileOnDisk, LineBreaksInNamesOrValuesAreRefused) {
    CConfig config(path);
    // A value with line breaks could add a section of its own, and ']' in a section name or '=' in
    // a key would not read back; none of these writes even creates the file.
    EXPECT_FALSE(config.WriteString("SOUND", "SoundFile:", "a.wav\n[SPEED]\nPlaySpeed:=9"));
    EXPECT_FALSE(config.WriteString("SO]UND", "k", "v"));
    EXPECT_FALSE(config.WriteString("S", "k=", "v"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(IniFileOnDisk, OddFilesReadWithoutHarm) {
    std::mt19937 rng(3);
    std::string binary(100000, '\0');
    for (char& c : binary) c = static_cast<char>(rng() & 0xff);
    std::string withNul = std::string("[A]") + '\0' + "\na=5\n[B]\nb=6" + '\0' + "\n";
    // A lone CR does not end a line, so "[A]\ra=5\r" is one line and the default 9 comes back. A
    // NUL after a header does not hide its section, and a section after binary junk is still
    // found.
    const std::pair<std::string, int> cases[] = {
        {"[A]\r\na=5", 5}, {"[A]\ra=5\r", 9}, {withNul, 5}, {binary, 9}, {binary + "\n[A]\na=5\n", 5}};
    for (const auto& [text, expected] : cases) {
        TempDir::Put(path, text);
        EXPECT_EQ(CConfig(path).ReadInt("A", "a", 9), expected);
    }
    // The last case is still on disk; it has no [B], and adding one must leave the binary prefix
    // intact byte for byte.
    EXPECT_EQ(CConfig(path).ReadInt("B", "b", 9), 9);
    EXPECT_TRUE(CConfig(path).WriteInt("B", "b", 1));
    EXPECT_EQ(TempDir::Get(path).substr(0, binary.size()), binary);
}

// Four hundred texts of up to 199 bytes each. Every fourth round uses raw bytes; the others draw
// from INI punctuation, letters, NUL and 0xff, so headers, keys and quotes form often. Whatever
// the text, SetValue's output must give "v1" back.
TEST(IniFuzz, ArbitraryBytesNeverCrashAndWritesReadBack) {
    std::mt19937 rng(7);
    const std::string alphabet = std::string("[]=\r\n \t\"';abcAB:01-") + '\0' + '\xff';
    for (int round = 0; round < 400; ++round) {
        std::string text;
        std::size_t len = rng() % 200;
        for (std::size_t i = 0; i < len; ++i) {
            text += (round % 4 == 0) ? static_cast<char>(rng() & 0xff) : alphabet[rng() % alphabet.size()];
        }
        (void)IniFile::FindValue(text, "a", "b");
        std::string written = IniFile::SetValue(text, "a", "b:", "v1");
        EXPECT_EQ(IniFile::FindValue(written, "a", "b:"), "v1") << testing::PrintToString(text);
    }
}

}  // namespace
