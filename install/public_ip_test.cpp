#include "install/public_ip.h"

#include "platform/curl/http_curl.h"
#include "tests/support/closed_port.h"
#include "tests/support/http_server.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace olv::install {
namespace {

struct Page {
    int status;
    std::string body;
    std::string expected;
};

class PublicIpTest : public ::testing::TestWithParam<Page> {};

TEST_P(PublicIpTest, KeepsDigitsAndFullStopsOfThePage) {
    test::HttpServer server(GetParam().status, GetParam().body);
    platform::curl::CurlHttp http;
    EXPECT_EQ(GetPublicIP(http, server.Url(), {}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PublicIpTest,
    ::testing::Values(
        Page{200,
             "<html><head><title>Current IP Check</title></head><body>Current IP Address: 200.150.10.1</body></html>",
             "200.150.10.1"},
        Page{200, "10.0.0.1", "10.0.0.1"},
        // Other digits on the page run together with the address.
        Page{200, "<p>IP 189.4.2.7 - 2024 v1.2</p>", "189.4.2.720241.2"}, Page{404, "<h1>404 Not Found</h1>", "ERRO"},
        // A page far larger than an address page is not read; digits far longer than an address
        // are not one.
        Page{200, "IP 200.150.10.1" + std::string(10 << 20, ' '), "ERRO"},
        Page{200, "IP 200.150.10.1" + std::string(4096 - 15, ' '), "200.150.10.1"},
        Page{200, std::string(65, '7'), "ERRO"}, Page{200, std::string(64, '7'), std::string(64, '7')}));

TEST(PublicIpTest, NoServerGivesErro) {
    const test::ClosedPort closed;
    platform::curl::CurlHttp http;
    EXPECT_EQ(GetPublicIP(http, "http://127.0.0.1:" + std::to_string(closed.Number()) + "/", {}), "ERRO");
}

// The identification line's lookup against a page that accepts the connection and never
// answers: every attempt shares one bound, and the window's events keep running meanwhile.
TEST(PublicAddressTest, APageThatNeverAnswersIsGivenUpOnAsAWhole) {
    const test::SilentPort silent;
    test::FormSandbox sandbox;
    sandbox.drives.settings.publicAddressUrl = "http://127.0.0.1:" + std::to_string(silent.Number()) + "/";
    sandbox.Rebuild();
    EXPECT_EQ(PublicAddress(*sandbox.form, std::chrono::seconds(1)), "ERRO");
    EXPECT_GT(sandbox.host.pumps, 0);
}

TEST(PublicAddressTest, AnAddressLongerThanEightCharactersEndsTheAttempts) {
    test::HttpServer server(200, "Current IP Address: 200.150.10.1");
    test::FormSandbox sandbox;
    sandbox.drives.settings.publicAddressUrl = server.Url();
    sandbox.Rebuild();
    EXPECT_EQ(PublicAddress(*sandbox.form), "200.150.10.1");
    EXPECT_EQ(server.Requests(), 1);
}

TEST(PublicAddressTest, AnAbandonedRunAsksNoMore) {
    test::FormSandbox sandbox;
    sandbox.form->RequestAbandon();
    EXPECT_EQ(PublicAddress(*sandbox.form), "ERRO");
}

} // namespace
} // namespace olv::install
