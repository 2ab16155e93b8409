/*
 * Parses and edits profile text in memory: the text is split into Line spans, each span parses as
 * a section header, an entry or other text, and lookups scan from the first matching header to the
 * next header. Read loads the whole file and runs FindValue. Write checks the names and the value,
 * loads the current text (a missing file counts as empty), builds the new text with SetValue and
 * hands it to ReplaceFileContent. Every byte outside the changed span is copied unchanged, so
 * untouched lines survive exactly.
 */
#include "settings/IniFile.h"

#include <climits>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace {

// '\n' is left out because lines are already split on it; ParseInt accepts it separately.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

struct Line {
    std::size_t begin;  // offset of the first character
    std::size_t end;    // offset just past the content, before any line end
    std::size_t next;   // offset of the following line
};

// Splits on '\n' and drops one '\r' before it, so "a\r\nb" gives the spans "a" and "b"; text
// ending in '\n' yields no empty final line, and a last line without a line end has next equal to
// end.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t lf = text.find('\n', pos);
        std::size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
        std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        if (end > pos && text[end - 1] == '\r') --end;
        lines.push_back({pos, end, next});
        pos = next;
    }
    return lines;
}

enum class Kind { Other, Section, Entry };

struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;
    std::string_view value;
    std::size_t valueOffset = 0;  // offset in the line just past the '='
};

// A line whose first non-blank character is '[' is a header even without ']' and even with '=' in
// it; otherwise the first '=' splits an entry, so "a=b=c" has name "a" and value "b=c". Lines with
// neither stay Other and are skipped.
Parsed ParseLine(std::string_view line) {
    Parsed p;
    std::string_view t = Trim(line);
    if (!t.empty() && t.front() == '[') {
        t.remove_prefix(1);
        std::size_t close = t.find(']');
        p.kind = Kind::Section;
        p.name = Trim(close == std::string_view::npos ? t : t.substr(0, close));
        return p;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return p;
    p.kind = Kind::Entry;
    p.name = Trim(line.substr(0, eq));
    p.value = Trim(line.substr(eq + 1));
    p.valueOffset = eq + 1;
    return p;
}

std::string_view LineText(std::string_view text, const Line& l) {
    return text.substr(l.begin, l.end - l.begin);
}

// Index of the first line of the first matching section's header, or lines.size().
std::size_t FindSection(std::string_view text, const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Parsed p = ParseLine(LineText(text, lines[i]));
        if (p.kind == Kind::Section && SameName(p.name, section)) return i;
    }
    return lines.size();
}

// Only one pair of matching outer quotes is removed: "\"x\"" gives x, while "\"x'" stays as it is.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// A value that would not read back as written (outer blanks, outer quotes) is written in quotes.
std::string QuoteIfNeeded(std::string_view value) {
    // Example: " a" is written as "\" a\"", and "\"x\"" is written as "\"\"x\"\"", which Unquote
    // reads back as "\"x\"".
    bool needs = !value.empty() && (Trim(value).size() != value.size() || Unquote(value).size() != value.size());
    if (!needs) return std::string(value);
    return "\"" + std::string(value) + "\"";
}

// forbidden is the character that would end the name when read back: ']' for a section, '=' for a
// key.
bool ValidName(std::string_view name, std::string_view forbidden) {
    if (Trim(name).empty()) return false;
    for (char c : name) {
        if (c == '\n' || c == '\r' || c == '\0' || forbidden.find(c) != std::string_view::npos) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> IniFile::FindValue(std::string_view text, std::string_view section, std::string_view key) {
    std::vector<Line> lines = SplitLines(text);
    // When the section is missing FindSection returns lines.size(), so the loop starts past the
    // end and runs no time.
    for (std::size_t i = FindSection(text, lines, section) + 1; i < lines.size(); ++i) {
        Parsed p = ParseLine(LineText(text, lines[i]));
        if (p.kind == Kind::Section) break;
        if (p.kind == Kind::Entry && SameName(p.name, key)) {
            std::string_view v = Unquote(p.value);
            // The value is cut at the first NUL and then to kMaxValueLength characters.
            v = v.substr(0, v.find('\0'));
            return std::string(v.substr(0, kMaxValueLength));
        }
    }
    return std::nullopt;
}

std::string IniFile::SetValue(std::string_view text, std::string_view section, std::string_view key,
                              std::string_view value) {
    std::vector<Line> lines = SplitLines(text);
    std::size_t firstLf = text.find('\n');
    // New lines use the line end of the file's first line, or "\n" when there is no line end.
    std::string eol = (firstLf != std::string_view::npos && firstLf > 0 && text[firstLf - 1] == '\r') ? "\r\n" : "\n";
    std::string entry = std::string(key) + "=" + QuoteIfNeeded(value);
    std::string out;
    out.reserve(text.size() + entry.size() + section.size() + 8);

    std::size_t s = FindSection(text, lines, section);
    // A missing section is appended at the end, after a line end when the text lacks a final one
    // and after a blank line when the last line has text. Example: "x\n" becomes
    // "x\n\n[S]\nk=v\n", and empty text becomes "[S]\nk=v\n".
    if (s == lines.size()) {
        out.append(text);
        if (!out.empty() && out.back() != '\n') out += eol;
        if (!lines.empty() && !Trim(LineText(text, lines.back())).empty()) out += eol;
        out += "[" + std::string(section) + "]" + eol + entry + eol;
        return out;
    }

    std::size_t lastContent = s;
    for (std::size_t i = s + 1; i < lines.size(); ++i) {
        std::string_view line = LineText(text, lines[i]);
        Parsed p = ParseLine(line);
        if (p.kind == Kind::Section) break;
        if (p.kind == Kind::Entry && SameName(p.name, key)) {
            // Only the part after '=' is replaced, keeping the key's spelling, any blanks before
            // '=' and the line end: "a = 1\r\n" set to 2 becomes "a =2\r\n".
            out.append(text.substr(0, lines[i].begin + p.valueOffset));
            out += QuoteIfNeeded(value);
            out.append(text.substr(lines[i].end));
            return out;
        }
        // Blank lines at the section's end are passed over, so a new entry goes after the
        // section's last line with text, or right after the header.
        if (!Trim(line).empty()) lastContent = i;
    }

    const Line& after = lines[lastContent];
    out.append(text.substr(0, after.next));
    // A last line with no line end gets one before the new entry.
    if (after.next == after.end) out += eol;
    out += entry + eol;
    out.append(text.substr(after.next));
    return out;
}

int IniFile::ParseInt(std::string_view value) {
    std::size_t i = 0;
    while (i < value.size() && (IsBlank(value[i]) || value[i] == '\n')) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    long long n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        n = n * 10 + (value[i] - '0');
        // Clamping at INT_MAX + 1 keeps the product from overflowing and lets "-2147483648" give
        // INT_MIN; a larger positive value such as "99999999999" gives INT_MAX.
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) return static_cast<int>(-n);
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

IniFile::LoadResult IniFile::LoadFile(const std::string& path, std::string& text) {
    switch (ReadRegularFile(path, kMaxFileSize, text)) {
        case FileReadResult::Ok:
            return LoadResult::Ok;
        case FileReadResult::Missing:
            return LoadResult::Missing;
        case FileReadResult::Failed:
            break;
    }
    return LoadResult::Failed;
}

bool IniFile::ReplaceFileAtomically(const std::string& path, std::string_view content) {
    return ReplaceFileContent(path, content);
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
    std::string text;
    if (LoadFile(m_path, text) != LoadResult::Ok) return std::nullopt;
    return FindValue(text, section, key);
}

bool IniFile::Write(std::string_view section, std::string_view key, std::string_view value) const {
    // The checks come first, so a rejected write never touches the file.
    if (!ValidName(section, "]") || !ValidName(key, "=")) return false;
    for (char c : value) {
        if (c == '\n' || c == '\r' || c == '\0') return false;
    }
    std::string text;
    // A file we could not read completely is never rewritten: that would lose what we missed.
    if (LoadFile(m_path, text) == LoadResult::Failed) return false;
    // For a Missing file the text stays empty, and SetValue makes the file's first section and
    // entry.
    return ReplaceFileAtomically(m_path, SetValue(text, section, key, value));
}
