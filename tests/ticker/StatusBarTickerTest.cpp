#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "LocalHttpServer.h"
#include "ticker/StatusBarTicker.h"

namespace {

const std::string kGoodFile =
    "1/1/2020 9:00 AM\r\n12/31/2999 11:00 PM\r\n5\r\nALL\r\nHello\r\n"
    "1/1/2020 9:00 AM\r\n12/31/2999 11:00 PM\r\n5\r\nVEXLO\r\nWorld\r\n";

std::set<std::string> Listing(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

class TickerDownloadTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            sockets::UnsetEnv(name);
        }
        limits.connectTimeoutMs = 2000;
        limits.totalTimeoutMs = 3000;
        ticker.SetDownloadLimits(limits);
    }

    bool Fetch(const std::string& url) {
        ticker.Setup(0, StatusBarTicker::kPlaceholderId, url, StatusBarTicker::DefaultKeywords(),
                     StatusBarTicker::kTextColour, StatusBarTicker::kBackgroundColour);
        return ticker.FetchRecords(records);
    }

    static LocalHttpServer::Handler Serve(std::string response) {
        return [response](LocalHttpServer&, LocalHttpServer::Socket fd, const std::string&) {
            LocalHttpServer::Send(fd, response);
        };
    }

    DownloadLimits limits;
    StatusBarTicker ticker;
    std::vector<TickerRecord> records;
};

TEST_F(TickerDownloadTest, FetchesAndParsesIntoMemoryOnly) {
    std::string path;
    LocalHttpServer server([&](LocalHttpServer&, LocalHttpServer::Socket fd, const std::string& p) {
        path = p;
        LocalHttpServer::Send(fd, LocalHttpServer::Response("200 OK", kGoodFile));
    });
    auto before = Listing(std::filesystem::current_path());
    ASSERT_TRUE(Fetch(server.Url()));
    EXPECT_EQ(Listing(std::filesystem::current_path()), before);
    EXPECT_EQ(path, "/tickertext/ticker.txt");
    EXPECT_EQ(ticker.LastError(), "");
    ASSERT_EQ(records.size(), 2u);
    std::string text;
    ticker.BuildTickerText(records, 0, text);
    EXPECT_EQ(text, "Hello ... World");
}

TEST_F(TickerDownloadTest, FollowsHttpRedirect) {
    LocalHttpServer server([](LocalHttpServer& s, LocalHttpServer::Socket fd, const std::string& path) {
        if (path == "/moved") {
            LocalHttpServer::Send(fd, LocalHttpServer::Response("200 OK", kGoodFile));
        } else {
            LocalHttpServer::Send(fd,
                                  LocalHttpServer::Response("302 Found", "", "Location: " + s.Url("/moved") + "\r\n"));
        }
    });
    EXPECT_TRUE(Fetch(server.Url()));
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(TickerDownloadTest, FourLinesAreAnEmptyFile) {
    LocalHttpServer server(Serve(LocalHttpServer::Response("200 OK", "1/1/2020 1:00\n1/1/2999 1:00\n5\nALL\n")));
    EXPECT_FALSE(Fetch(server.Url()));
    EXPECT_EQ(ticker.LastError(), "Ticker file is empty");
    EXPECT_TRUE(records.empty());
}

TEST_F(TickerDownloadTest, FileCutShortByBadDateKeepsEarlierRecords) {
    LocalHttpServer server(Serve(LocalHttpServer::Response("200 OK", kGoodFile + "1/1/2020\n")));
    EXPECT_TRUE(Fetch(server.Url()));
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(TickerDownloadTest, SizeCapAllowsExactlyTheLimit) {
    std::string body = kGoodFile;
    limits.maxBytes = body.size();
    ticker.SetDownloadLimits(limits);
    for (bool announce : {true, false}) {
        std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
        LocalHttpServer exact(Serve(announce ? LocalHttpServer::Response("200 OK", body) : head + "\r\n" + body));
        EXPECT_TRUE(Fetch(exact.Url())) << announce;
        LocalHttpServer over(
            Serve(announce ? LocalHttpServer::Response("200 OK", body + "x") : head + "\r\n" + body + "x"));
        EXPECT_FALSE(Fetch(over.Url())) << announce;
        EXPECT_EQ(ticker.LastError(), "Failed to download ticker file");
    }
}

struct FailureCase {
    const char* name;
    LocalHttpServer::Handler handler;
    std::string (*url)(const LocalHttpServer&);
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Plain(const LocalHttpServer& s) {
    return s.Url();
}

std::string SendMegabytes(LocalHttpServer::Socket fd, bool announceLength) {
    std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    if (announceLength) head += "Content-Length: 10485760\r\n";
    LocalHttpServer::Send(fd, head + "\r\n");
    std::string chunk(64 * 1024, 'A');
    for (int i = 0; i < 160; ++i) {
        if (!LocalHttpServer::Send(fd, chunk)) break;
    }
    return {};
}

class TickerDownloadFailure : public TickerDownloadTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(TickerDownloadFailure, ReportsTheDownloadFailed) {
    const FailureCase& c = GetParam();
    limits.totalTimeoutMs = 400;
    ticker.SetDownloadLimits(limits);
    LocalHttpServer server(c.handler);
    EXPECT_FALSE(Fetch(c.url(server)));
    EXPECT_EQ(ticker.LastError(), "Failed to download ticker file");
    EXPECT_TRUE(records.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickerDownloadFailure,
    testing::Values(
        FailureCase{"NotFound",
                    [](LocalHttpServer&, LocalHttpServer::Socket fd, const std::string&) {
                        LocalHttpServer::Send(fd, LocalHttpServer::Response("404 Not Found", "no"));
                    },
                    &Plain},
        FailureCase{"TenMegabytesAnnounced",
                    [](LocalHttpServer&, LocalHttpServer::Socket fd, const std::string&) { SendMegabytes(fd, true); },
                    &Plain},
        FailureCase{"TenMegabytesUnannounced",
                    [](LocalHttpServer&, LocalHttpServer::Socket fd, const std::string&) { SendMegabytes(fd, false); },
                    &Plain},
        FailureCase{"ServerStalls",
                    [](LocalHttpServer& s, LocalHttpServer::Socket fd, const std::string&) {
                        LocalHttpServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n1/1/2020 1:00\n");
                        s.HoldUntilClientLeaves(fd);
                    },
                    &Plain},
        FailureCase{"RedirectToOtherProtocol",
                    [](LocalHttpServer&, LocalHttpServer::Socket fd, const std::string&) {
                        LocalHttpServer::Send(
                            fd, LocalHttpServer::Response("302 Found", "", "Location: ftp://127.0.0.1/ticker.txt\r\n"));
                    },
                    &Plain},
        FailureCase{
            "HttpsIsNotPlainHttp",
            [](LocalHttpServer& s, LocalHttpServer::Socket fd, const std::string&) { s.HoldUntilClientLeaves(fd); },
            [](const LocalHttpServer& s) { return "https://127.0.0.1:" + std::to_string(s.Port()) + "/t.txt"; }},
        FailureCase{"OtherProtocol", [](LocalHttpServer&, LocalHttpServer::Socket, const std::string&) {},
                    [](const LocalHttpServer&) { return std::string("file:///etc/hostname"); }},
        FailureCase{"NoAddress", [](LocalHttpServer&, LocalHttpServer::Socket, const std::string&) {},
                    [](const LocalHttpServer&) { return std::string(); }}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(TickerDownload, RefusedConnectionFails) {
    int port;
    {
        LocalHttpServer server([](LocalHttpServer&, LocalHttpServer::Socket, const std::string&) {});
        port = server.Port();
    }
    EXPECT_FALSE(DownloadTickerFile("http://127.0.0.1:" + std::to_string(port) + "/x", {}).has_value());
}

TEST(TickerUrl, BuildDefaultUntilOverriddenAndNoneWhileAPlaceholder) {
    const std::string configured = IsPlaceholderAddress(DefaultTickerUrl()) ? std::string() : DefaultTickerUrl();
    EXPECT_EQ(TickerUrl(), configured);
    EXPECT_NE(DefaultTickerUrl().find("/tickertext/ticker.txt"), std::string::npos);
    SetTickerUrl("http://127.0.0.1:1/tickertext/ticker.txt");
    EXPECT_EQ(TickerUrl(), "http://127.0.0.1:1/tickertext/ticker.txt");
    SetTickerUrl({});
    EXPECT_EQ(TickerUrl(), configured);
}

TEST(StatusBarTicker, SetupStoresEverythingAndClearsLastError) {
    StatusBarTicker ticker;
    ticker.SetLastError(StatusBarTicker::kCreateFailed);
    ticker.Setup(42, 1010, "http://a/tickertext/ticker.txt", {"ALL"}, 0x00FFFFFF, 0x000000FF);
    EXPECT_EQ(ticker.m_hParent, 42u);
    EXPECT_EQ(ticker.m_nControlId, 1010);
    EXPECT_EQ(ticker.m_strFileAddress, "http://a/tickertext/ticker.txt");
    EXPECT_EQ(ticker.m_keywords, std::vector<std::string>{"ALL"});
    EXPECT_EQ(ticker.m_crText, 0x00FFFFFFu);
    EXPECT_EQ(ticker.m_crBackground, 0x000000FFu);
    EXPECT_EQ(ticker.LastError(), "");
}

}  // namespace
