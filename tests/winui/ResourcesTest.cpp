// The executable's resources say what the shared, toolkit-free tables say: dialog 102 places its
// controls where the layout does, menus 129 and 137 hold the menus' items.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "shell/MainWindowLayout.h"
#include "shell/Menus.h"

namespace {

namespace Layout = MainWindowLayout;

// One dialog control as the template stores it: its id, its caption text and its rectangle in
// dialog units.
struct TemplateItem {
    int id;
    std::string text;
    Rect units;
};

// menu stays 0 unless the template names its menu by ordinal.
struct DialogTemplate {
    Size units;
    int menu = 0;
    std::string title;
    std::vector<TemplateItem> items;
};

// Reads an extended dialog template (DLGTEMPLATEEX) as the resource compiler wrote it.
class TemplateReader {
public:
    // m_start is kept so that AlignDword can measure padding from the start of the resource rather
    // than from the current position.
    explicit TemplateReader(const BYTE* data) : m_p(data), m_start(data) {}
    // memcpy reads the value byte by byte, so an unaligned position is fine; the value is taken in
    // the machine's own byte order.
    WORD Word() {
        WORD v;
        std::memcpy(&v, m_p, 2);
        m_p += 2;
        return v;
    }
    DWORD Dword() {
        DWORD v;
        std::memcpy(&v, m_p, 4);
        m_p += 4;
        return v;
    }
    short Short() { return static_cast<short>(Word()); }
    // A text, or an ordinal (returned as "#n").
    std::string TextOrOrdinal() {
        const WORD first = Word();
        // A leading 0xFFFF means the next word is a numeric id, for example 0xFFFF 0x0081 reads as
        // "#129".
        if (first == 0xFFFF) return "#" + std::to_string(Word());
        std::string text;
        // Each UTF-16 unit is narrowed to a char until the terminating zero, so only ASCII text
        // compares correctly.
        for (WORD c = first; c != 0; c = Word()) text.push_back(static_cast<char>(c));
        return text;
    }
    // Each item in an extended template starts on a 4-byte boundary counted from the resource
    // start.
    void AlignDword() {
        while ((m_p - m_start) % 4 != 0) ++m_p;
    }
    void Skip(size_t n) { m_p += n; }

private:
    const BYTE* m_p;
    const BYTE* m_start;
};

// Returns an empty template if the dialog resource is missing or the second word is not 0xFFFF,
// meaning the template is not the extended form. The header is read in order: version, signature,
// help id, extended style, style, item count, x, y, width, height, menu, class and title.
DialogTemplate ReadTemplate(int id) {
    HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_DIALOG));
    if (!resource) return {};
    auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource)));
    TemplateReader r(data);
    DialogTemplate t;
    r.Word();
    if (r.Word() != 0xFFFF) return {};
    r.Dword();
    r.Dword();
    const DWORD style = r.Dword();
    const int count = r.Word();
    r.Short();
    r.Short();
    t.units.width = r.Short();
    t.units.height = r.Short();
    const std::string menu = r.TextOrOrdinal();
    t.menu = menu.starts_with("#") ? std::stoi(menu.substr(1)) : 0;
    r.TextOrOrdinal();
    t.title = r.TextOrOrdinal();
    // When DS_SETFONT is set, a point size, a weight, two one-byte fields and a typeface name
    // follow the title, and these must be consumed before the items.
    if (style & DS_SETFONT) {
        r.Word();
        r.Word();
        r.Skip(2);
        r.TextOrOrdinal();
    }
    // Each item holds a help id, an extended style, a style, four shorts for its position and
    // size, a 32-bit id, a class, a title, and finally a word giving how many extra data bytes
    // follow.
    for (int i = 0; i < count; ++i) {
        r.AlignDword();
        r.Dword();
        r.Dword();
        r.Dword();
        const short x = r.Short(), y = r.Short(), cx = r.Short(), cy = r.Short();
        TemplateItem item;
        // The id goes through int32_t so that 0xFFFFFFFF comes out as -1.
        item.id = static_cast<int>(static_cast<int32_t>(r.Dword()));
        r.TextOrOrdinal();
        item.text = r.TextOrOrdinal();
        r.Skip(r.Word());
        item.units = RectAt(x, y, cx, cy);
        t.items.push_back(item);
    }
    return t;
}

// The buffer starts zeroed, so a failed lookup yields an empty string; labels longer than 127
// characters are truncated.
std::string MenuText(HMENU menu, UINT position) {
    char text[128] = {};
    GetMenuStringA(menu, position, text, sizeof(text), MF_BYPOSITION);
    return text;
}

// The item count is asserted first, so positions past the end are never queried. A null text marks
// a separator, whose state alone is checked.
void ExpectItems(HMENU menu, std::span<const MenuItem> items, const std::string& where) {
    ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(items.size())) << where;
    for (size_t i = 0; i < items.size(); ++i) {
        const UINT position = static_cast<UINT>(i);
        if (items[i].text == nullptr) {
            EXPECT_TRUE(GetMenuState(menu, position, MF_BYPOSITION) & MF_SEPARATOR) << where << " item " << i;
            continue;
        }
        EXPECT_EQ(MenuText(menu, position), items[i].text) << where;
        EXPECT_EQ(static_cast<int>(GetMenuItemID(menu, static_cast<int>(position))), items[i].id) << items[i].text;
    }
}

TEST(Resources, MainDialogTemplateIsTheSharedLayout) {
    // Controls are compared by position, so the template's control order must match the order of
    // kTemplateControls.
    const DialogTemplate t = ReadTemplate(Layout::kDialogId);
    EXPECT_EQ(t.units, Layout::kTemplateSize);
    EXPECT_EQ(t.title, Layout::kTitle);
    EXPECT_EQ(t.menu, kMainMenuId);
    ASSERT_EQ(t.items.size(), Layout::kTemplateControls.size());
    for (size_t i = 0; i < t.items.size(); ++i) {
        EXPECT_EQ(t.items[i].id, Layout::kTemplateControls[i].id);
        EXPECT_EQ(t.items[i].text, Layout::kTemplateControls[i].text);
        EXPECT_EQ(t.items[i].units, Layout::kTemplateControls[i].units) << t.items[i].id;
    }
}

TEST(Resources, MainMenuIsTheSharedMenu) {
    HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMainMenuId));
    ASSERT_TRUE(bar);
    const auto columns = MainMenu();
    ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(columns.size()));
    // Each top-level entry of the bar must carry its column's title, and its popup must hold that
    // column's items.
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(MenuText(bar, static_cast<UINT>(i)), columns[i].title);
        ExpectItems(GetSubMenu(bar, static_cast<int>(i)), columns[i].items, columns[i].title);
    }
    DestroyMenu(bar);
}

TEST(Resources, TrayMenuIsTheSharedMenu) {
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTrayMenuId));
    ASSERT_TRUE(menu);
    // The tray items sit in the first popup of the tray menu resource.
    ExpectItems(GetSubMenu(menu, 0), TrayMenu(), "tray");
    DestroyMenu(menu);
}

TEST(Resources, EveryPictureIsThereByItsId) {
    for (int id : {138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 158,
                   159, 160, 161, 162, 163, 164}) {
        HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
        EXPECT_TRUE(bitmap) << id;
        BITMAP bm{};
        // If loading failed, bm stays zeroed, so the size check fails as well.
        GetObjectA(bitmap, sizeof(bm), &bm);
        const Size size{bm.bmWidth, bm.bmHeight};
        // Bitmap 156 must be 227 × 328, bitmap 158 only has to load, and every other id must be
        // 107 × 32.
        if (id == 156) {
            EXPECT_EQ(size, (Size{227, 328}));
        } else if (id != 158) {
            EXPECT_EQ(size, (Size{107, 32})) << id;
        }
        DeleteObject(bitmap);
    }
    for (int id : {128, 133, 134}) {
        // Each icon must load at 16 × 16.
        HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0));
        EXPECT_TRUE(icon) << id;
        if (icon) DestroyIcon(icon);
    }
}

}  // namespace
