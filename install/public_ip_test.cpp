#include "install/public_ip.h"

#include "platform/curl/http_curl.h"
#include "tests/support/closed_port.h"
#include "tests/support/http_server.h"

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
    EXPECT_EQ(GetPublicIP(http, server.Url()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PublicIpTest,
    ::testing::Values(
        Page{200,
             "<html><head><title>Current IP Check</title></head><body>Current IP Address: 200.150.10.1</body></html>",
             "200.150.10.1"},
        Page{200, "10.0.0.1", "10.0.0.1"},
        // Other digits on the page run together with the address.
        Page{200, "<p>IP 189.4.2.7 - 2024 v1.2</p>", "189.4.2.720241.2"}, Page{404, "<h1>404 Not Found</h1>", "ERRO"}));

TEST(PublicIpTest, NoServerGivesErro) {
    const test::ClosedPort closed;
    platform::curl::CurlHttp http;
    EXPECT_EQ(GetPublicIP(http, "http://127.0.0.1:" + std::to_string(closed.Number()) + "/"), "ERRO");
}

} // namespace
} // namespace olv::install
