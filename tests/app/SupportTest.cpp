/*
 * Tests the support helpers: the pages the help commands open, which build addresses count as
 * placeholders and are replaced by a manual section, the bundled manual, and the bug-report window
 * on the simulated desktop. OpenedPages swaps in a URL opener that records each address and
 * restores the previous opener afterwards, so no browser starts. BugReportTest makes the simulated
 * desktop the current platform and points XDG_DATA_HOME at a temporary folder, so saved reports
 * land there.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdlib>
#include <vector>

#include "platform/sim/SimDesktop.h"
#include "support/BugReportWindow.h"
#include "support/SupportAddresses.h"
#include "support/SupportLibrary.h"
#include "support/UrlOpener.h"

namespace {

class OpenedPages : public testing::Test {
protected:
    void SetUp() override {
        // SetUrlOpener returns the opener it replaces, which is kept so TearDown can put it back.
        previous = SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            // Reports success, so callers go on as if the page opened.
            return true;
        });
    }
    void TearDown() override { SetUrlOpener(previous); }

    std::vector<QUrl> opened;
    UrlOpener previous;
};

// The manual's text.
QByteArray ManualText() {
    QFile manual(ManualPath());
    return manual.open(QIODevice::ReadOnly) ? manual.readAll() : QByteArray();
}

// What opening a build address should open: the address itself, or for a placeholder the manual at
// the section that says how to get there.
void ExpectOpens(const QUrl& opened, const char* built, const char* section) {
    SCOPED_TRACE(built);
    // The built addresses are compile-time strings, and a real one must open unchanged.
    if (!IsPlaceholderUrl(QUrl(QString::fromUtf8(built)))) {
        EXPECT_EQ(opened, QUrl(QString::fromUtf8(built)));
        return;
    }
    ASSERT_TRUE(opened.isLocalFile()) << opened.toString().toStdString();
    // Canonical paths compare the files themselves, whatever spelling the path has.
    EXPECT_EQ(QFileInfo(opened.toLocalFile()).canonicalFilePath(), QFileInfo(ManualPath()).canonicalFilePath());
    EXPECT_EQ(opened.fragment(), section);
    // The fragment must name an id that exists in the manual, so renaming a section breaks this
    // test.
    EXPECT_TRUE(ManualText().contains(QStringLiteral("id=\"%1\"").arg(section).toUtf8())) << "no such section";
}

TEST_F(OpenedPages, FeatureRequestAndWebsiteOpenTheirPagesOrTheManual) {
    RequestAFeature();
    Forum();
    ASSERT_EQ(opened.size(), 2u);
    // Recorded in call order: the feature request first, then the website.
    EXPECT_EQ(opened[0], FeatureRequestUrl());
    EXPECT_EQ(opened[1], WebsiteUrl());
    ExpectOpens(opened[0], WENZO_FEATURE_URL, "requesting-a-feature");
    ExpectOpens(opened[1], WENZO_WEBSITE_URL, "contact");
}

TEST(BuildAddresses, PlaceholdersLeadToTheManualsSections) {
    ExpectOpens(GameUrl(), WENZO_GAME_URL, "about-kelu-games");
    ExpectOpens(SupportUrl(), WENZO_SUPPORT_URL, "contact");
    // A manual-section address displays as "see the manual" rather than as a file path.
    EXPECT_EQ(DisplayAddress(ManualSectionUrl(QStringLiteral("contact"))), "see the manual");
}

TEST(BuildAddresses, OnlyAddressesUnderExampleArePlaceholders) {
    struct Case {
        const char* url;
        bool placeholder;
    };
    // Placeholders are example as the last host label, in any case and with a trailing dot, plus
    // the empty address. Hosts that only contain example elsewhere are real.
    for (const Case& c :
         {Case{"https://www.wenzo.example/", true}, Case{"https://WWW.KELU.EXAMPLE./games/", true},
          Case{"http://example/", true}, Case{"", true}, Case{"https://wenzo.example.org/", false},
          Case{"https://www.example.com/", false}, Case{"https://wenzo.org/contact-support.php", false}}) {
        SCOPED_TRACE(c.url);
        const QUrl url(QString::fromUtf8(c.url));
        EXPECT_EQ(IsPlaceholderUrl(url), c.placeholder);
        // AddressOrManual returns the address unchanged exactly when it is not a placeholder.
        EXPECT_EQ(AddressOrManual(url, QStringLiteral("contact")) == url, !c.placeholder);
    }
}

TEST_F(OpenedPages, HelpFileOpensTheBundledManual) {
    HelpFile();
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened[0].isLocalFile());
    EXPECT_EQ(QFileInfo(opened[0].toLocalFile()).fileName(), "manual.html");
    QFile manual(opened[0].toLocalFile());
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    const QByteArray text = manual.readAll();
    EXPECT_TRUE(text.contains("--practice"));
    EXPECT_TRUE(text.contains("Wayland"));
}

// The bug-report window on the simulated desktop, with the user's data folder in a fresh place.
class BugReportTest : public testing::Test {
protected:
    void SetUp() override {
        SetCurrentPlatform(&platform);
        ASSERT_TRUE(data.isValid());
        // The old value is kept for TearDown, so later tests see their own data folder.
        oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
    }
    void TearDown() override {
        // The QPointer is null if the window was already deleted, so only a live window is closed.
        if (window) window->close();
        // Delivers pending deleteLater calls before the platform is cleared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qputenv("XDG_DATA_HOME", oldData);
        SetCurrentPlatform(nullptr);
    }

    // Looks the window up through the simulated desktop by class name and title, where 0 means
    // none.
    WindowHandle Found() { return platform.FindWindow("libBRDlg", "Send Bug Report"); }

    SimDesktop platform;
    QTemporaryDir data;
    QByteArray oldData;
    QPointer<BugReportWindow> window;
};

TEST_F(BugReportTest, IsFoundByClassAndTitleWhileOpen) {
    EXPECT_EQ(Found(), 0u);
    window = BugReport("hlpmenu", nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Send Bug Report");
    EXPECT_FALSE(window->isModal());
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(Found(), 0u);
    // The handle found must be the window's own.
    EXPECT_EQ(Found(), window->Handle());
    window->close();
    // Closing removes it from the desktop at once, before the object is deleted.
    EXPECT_EQ(Found(), 0u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The object itself goes only when deferred deletes are delivered.
    EXPECT_TRUE(window.isNull());
}

TEST_F(BugReportTest, EscapeAlsoLetsTheGameGoOn) {
    window = BugReport("hlpmenu", nullptr);
    // reject, the path Escape takes, also closes the window.
    window->reject();
    EXPECT_EQ(Found(), 0u);
}

TEST_F(BugReportTest, ASecondRequestBringsBackTheOpenWindow) {
    window = BugReport("hlpmenu", nullptr);
    // A second request while the window is open returns the same window, not a new one.
    EXPECT_EQ(BugReport("hlpmenu", nullptr), window.data());
}

TEST_F(BugReportTest, SavesEachReportAsANewFileAndSaysWhere) {
    window = BugReport("hlpmenu", nullptr);
    // Save stays disabled until text is entered.
    EXPECT_FALSE(window->SaveButton()->isEnabled());
    window->SummaryEdit()->setText("Hint mark stays on an old board");
    window->DetailsEdit()->setPlainText("After the round ended the mark kept blinking.");
    ASSERT_TRUE(window->SaveButton()->isEnabled());
    // The click saves one report and the two direct SaveReport calls save two more, hence three
    // files.
    window->SaveButton()->click();
    const QString first = window->SaveReport();
    const QString second = window->SaveReport();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    // Each save gets a new file name.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith(data.path()));
    EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(BugReportWindow::ReportFolder()).absoluteFilePath());
    EXPECT_EQ(QDir(BugReportWindow::ReportFolder()).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(window->StatusText().contains(QDir::toNativeSeparators(BugReportWindow::ReportFolder())));

    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("Started from: hlpmenu"));
    EXPECT_TRUE(text.contains("Summary: Hint mark stays on an old board"));
    EXPECT_TRUE(text.contains("After the round ended the mark kept blinking."));
    EXPECT_TRUE(text.contains("Program: Vexlo Wenzo 1.0"));
    EXPECT_TRUE(text.contains("Platform: sim"));
    EXPECT_TRUE(text.contains(QStringLiteral("Qt: ") + qVersion()));
    EXPECT_TRUE(text.contains("Screen: 1920 x 1080"));
}

TEST_F(BugReportTest, UnwritableDataFolderIsReportedNotSaved) {
    // A plain file where the data folder should be makes the report folder impossible to create.
    QFile blocker(data.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());
    window = BugReport("hlpmenu", nullptr);
    window->SummaryEdit()->setText("x");
    window->SaveButton()->click();
    EXPECT_TRUE(window->StatusText().startsWith("The report could not be saved"));
}

}  // namespace
