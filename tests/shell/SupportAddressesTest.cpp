#include <gtest/gtest.h>

#include <string>

#include "shell/SupportAddresses.h"

namespace {

using SupportAddresses::Page;

TEST(SupportAddresses, OnlyAddressesUnderExampleArePlaceholders) {
    struct Case {
        const char* url;
        bool placeholder;
    };
    for (const Case& c : {
             Case{"https://www.wenzo.example/", true},
             Case{"https://WWW.KELU.EXAMPLE./games/", true},
             Case{"https://www.kelu.example../", true},
             Case{"http://example/", true},
             Case{"http://example:8080/x", true},
             Case{"https://user@wenzo.example/", true},
             Case{"", true},
             Case{"not an address", true},
             Case{"file:///home/me/manual.html#contact", true},
             Case{"https://wenzo.example.org/", false},
             Case{"https://www.example.com/", false},
             Case{"https://myexample/", false},
             Case{"https://wenzo.org/contact-support.php", false},
             Case{"https://wenzo.org:8443/?q=.example", false},
             Case{"https://a.example@wenzo.org/", false},
         }) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(SupportAddresses::IsPlaceholderUrl(c.url), c.placeholder);
    }
}

TEST(SupportAddresses, PlaceholdersGiveTheManualsSectionOrNothing) {
    const std::string manual = "/opt/wenzo/manual.html";
    EXPECT_EQ(SupportAddresses::AddressOrManual("https://wenzo.org/x", "contact", manual), "https://wenzo.org/x");
    EXPECT_EQ(SupportAddresses::AddressOrManual("https://wenzo.example/", "contact", manual),
              "file:///opt/wenzo/manual.html#contact");
    EXPECT_EQ(SupportAddresses::AddressOrManual("https://wenzo.example/", "contact", ""), "");

    struct Case {
        Page page;
        const char* section;
    };
    for (const Case& c : {Case{Page::kWebsite, "contact"}, Case{Page::kSupport, "contact"},
                          Case{Page::kFeatureRequest, "requesting-a-feature"}, Case{Page::kGame, "about-kelu-games"}}) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(SupportAddresses::ManualSection(c.page), c.section);
        const std::string_view configured = SupportAddresses::Configured(c.page);
        ASSERT_FALSE(configured.empty());
        const std::string resolved = SupportAddresses::Resolve(c.page, manual);
        if (SupportAddresses::IsPlaceholderUrl(configured)) {
            EXPECT_EQ(resolved, "file:///opt/wenzo/manual.html#" + std::string(c.section));
        } else {
            EXPECT_EQ(resolved, configured);
        }
    }
}

TEST(SupportAddresses, ManualSectionAddressesWorkForBothKindsOfPath) {
    struct Case {
        const char* path;
        const char* url;
    };
    for (const Case& c : {
             Case{"/usr/share/doc/wenzo/manual.html", "file:///usr/share/doc/wenzo/manual.html#contact"},
             Case{"C:\\Program Files\\Wenzo\\manual.html", "file:///C:/Program%20Files/Wenzo/manual.html#contact"},
             // A folder name that would otherwise end the path or start a query.
             Case{"/home/me/#1 100%?/manual.html", "file:///home/me/%231%20100%25%3F/manual.html#contact"},
             Case{"", ""},
         }) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SupportAddresses::ManualSectionUrl(c.path, "contact"), c.url);
    }
}

TEST(SupportAddresses, ManualIsLookedForBesideTheProgramFirstAndInTheSourceTreeLast) {
    const auto candidates = SupportAddresses::ManualCandidates("/opt/wenzo/bin");
    ASSERT_EQ(candidates.size(), 4u);
    EXPECT_EQ(candidates[0], "/opt/wenzo/bin/manual.html");
    EXPECT_EQ(candidates[1], "/opt/wenzo/bin/docs/manual.html");
    EXPECT_EQ(candidates[2], "/opt/wenzo/bin/../share/doc/wenzo/manual.html");
    EXPECT_TRUE(candidates[3].ends_with("docs/manual.html")) << candidates[3];
}

TEST(SupportAddresses, DisplayAddressIsHostAndPath) {
    struct Case {
        const char* url;
        const char* shown;
    };
    for (const Case& c : {
             Case{"https://www.wenzo.example/", "www.wenzo.example"},
             Case{"https://www.wenzo.org/contact-support.php", "www.wenzo.org/contact-support.php"},
             Case{"https://www.kelu.org/games/vexlo/?ref=wenzo#top", "www.kelu.org/games/vexlo"},
             Case{"http://user:secret@wenzo.org:8080/a/", "wenzo.org/a"},
             Case{"https://wenzo.org", "wenzo.org"},
             Case{"file:///C:/Wenzo/manual.html#contact", "see the manual"},
             Case{"FILE:///opt/wenzo/manual.html", "see the manual"},
         }) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(SupportAddresses::DisplayAddress(c.url), c.shown);
    }
}

}  // namespace
