#include "QuillmereCore/URL.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmere {
namespace {

using namespace std::string_literals;

TEST(URL, AWebAddressIsKeptAsWritten) {
    const struct {
        const char* text;
        const char* origin;
        const char* path;
    } cases[] = {
        {"https://example.org", "https://example.org", ""},
        {"http://example.org/", "http://example.org", "/"},
        {"https://example.org/app/feed.json", "https://example.org", "/app/feed.json"},
        {"https://example.org?query", "https://example.org", ""},
        {"https://example.org#fragment", "https://example.org", ""},
        {"https://example.org/a/?q=/b#/c", "https://example.org", "/a/"},
        {"https://example.org:8080/a", "https://example.org:8080", "/a"},
        {"https://example.org:/a", "https://example.org:", "/a"},
        {"https://example.org:65535", "https://example.org:65535", ""},
        {"https://user:secret@example.org/a", "https://user:secret@example.org", "/a"},
        {"https://127.0.0.1/a", "https://127.0.0.1", "/a"},
        {"https://[::1]:80/a", "https://[::1]:80", "/a"},
        {"https://127.0.0.1.example.org/a", "https://127.0.0.1.example.org", "/a"},
        {"https://127.0.0.1:8080", "https://127.0.0.1:8080", ""},
        {"https://256.1.1.1/a", "https://256.1.1.1", "/a"},
        {"https://%41%2e%42/a", "https://%41%2e%42", "/a"},
        {"https://:@h/a", "https://:@h", "/a"},
        {"https://@h/a", "https://@h", "/a"},
        {"https://h/a?b?c/d#e?f/g", "https://h", "/a"},
        {"https://h//a", "https://h", "//a"},
        {"https://xn--80ak6aa92e.example/a", "https://xn--80ak6aa92e.example", "/a"},
        {"https://EXAMPLE.org/%7Ea/%c3%a9", "https://EXAMPLE.org", "/%7Ea/%c3%a9"},
        {"https://example.org/a/../b//c/./", "https://example.org", "/a/../b//c/./"},
        {"https://localhost", "https://localhost", ""},
        {"http://a/b;c=1,2!$&'()*+:@~_-.", "http://a", "/b;c=1,2!$&'()*+:@~_-."},
    };
    for (const auto& [text, origin, path] : cases) {
        const auto url = URL::parse(text);
        ASSERT_TRUE(url) << text;
        EXPECT_EQ(url->text(), text);
        EXPECT_EQ(url->origin(), origin) << text;
        EXPECT_EQ(url->path(), path) << text;
    }
}

TEST(URL, WhatIsNoPlainWebAddressIsRefused) {
    const std::string texts[] = {
        "",
        "https",
        "https:",
        "https:/",
        "https://",
        "https:///",
        "https:///path",
        "https:/example.org",
        "https:example.org",
        "https://:443/",
        "https://user@/path",
        "https://user:secret@:80/",
        "https://?query",
        "https://#fragment",
        "//example.org/a",
        "/a/b",
        "example.org",
        "example.org/a",
        "www.example.org:80/a",
        "HTTPS://example.org",
        "Https://example.org",
        "hTTP://example.org",
        "ftp://example.org/a",
        "file:///etc/passwd",
        "file://example.org/a",
        "javascript:alert(1)",
        "data:text/html,x",
        "mailto:a@example.org",
        "httpss://example.org",
        "http+unix://example.org",
        "ws://example.org",
        " https://example.org",
        "https://example.org ",
        "https://example.org\n",
        "\thttps://example.org",
        "https://exa mple.org",
        "https://example.org/a b",
        "https://example.org/a\tb",
        "https://example.org/a\nb",
        "https://example.org/\0"s,
        "https://example.org\0.evil.org/"s,
        "https://example.org/\x7F",
        "https://приклад.укр/",
        "https://example.org/é",
        "https://example.org/\xFF",
        "https://example.org\\a",
        "https:\\\\example.org",
        "https://example.org/a\\b",
        "https://example.org/\"",
        "https://example.org/<a>",
        "https://example.org/^",
        "https://example.org/`",
        "https://example.org/{a}",
        "https://example.org/a|b",
        "https://example.org/[a]",
        "https://example.org/%",
        "https://example.org/%4",
        "https://example.org/%zz",
        "https://exa%mple.org/",
        "https://[::1/",
        "https://[::g]/",
        "https://[]/",
        "https://::1/",
        "https://example.org:80a/",
        "https://example.org:-1/",
        "https://example.org:65536/",
        "https://example.org:99999999999999999999/",
        "https://example.org:80:80/",
        "https://example.org::80/",
        "https://example.org:a",
        "https://[::1]example.org/",
        "https://a@b@example.org/",
        "https://a:b@example.org:80@c/",
        "https://example.org/#a#b",
        "https://example.org/?a[b]",
        "https://example.org/?%4x",
        "https://example.org/#%",
        "https://us[er@example.org/",
        "https://us%er@example.org/",
        "https://example.org:8%30/",
        "https://[::1%25eth0]/",
        "https://[::1%eth0]/",
        "https://[]:80/",
        "https://[/]",
        "https://[::1]]/",
        "https://[127.0.0.1]/",
        "https://[example.org]/",
        "https://exam[::1]/",
        "https:/\\example.org",
        "\xEF\xBB\xBFhttps://example.org",
    };
    for (const std::string& text : texts)
        EXPECT_FALSE(URL::parse(text)) << text;
}

TEST(URL, AHostInBracketsIsAnAddressOfSixteenBytesOrOfALaterVersion) {
    const struct {
        const char* host;
        bool isAccepted;
    } cases[] = {
        {"::", true},
        {"::1", true},
        {"1::", true},
        {"2001:db8::ff00:42:8329", true},
        {"2001:DB8:0:0:0:FF00:42:8329", true},
        {"1:2:3:4:5:6:7:8", true},
        {"1:2:3:4:5:6:7::", true},
        {"::2:3:4:5:6:7:8", true},
        {"::ffff:192.0.2.255", true},
        {"1:2:3:4:5:6:0.0.0.0", true},
        {"1:2:3:4:5::1.2.3.4", true},
        {"v1.a", true},
        {"vF0.a:b~!$&'()*+,;=-._", true},
        {"", false},
        {":", false},
        {":::", false},
        {"1", false},
        {":1", false},
        {"1:", false},
        {"1:2:3:4:5:6:7", false},
        {"1:2:3:4:5:6:7:8:9", false},
        {"1:2:3:4::5:6:7:8", false},
        {"1::2::3", false},
        {":1::2", false},
        {"1::2:", false},
        {"12345::", false},
        {"::g", false},
        {"::-1", false},
        {"::1 ", false},
        {"1:2:3:4:5:6:7:1.2.3.4", false},
        {"1:2:3:4:5:6::1.2.3.4", false},
        {"::1.2.3.4:1", false},
        {"1.2.3.4::", false},
        {"1.2.3.4", false},
        {"::1.2.3", false},
        {"::1.2.3.4.5", false},
        {"::1.2.3.", false},
        {"::1..3.4", false},
        {"::1.2.3.256", false},
        {"::1.2.3.04", false},
        {"::1.2.3.+4", false},
        {"v.a", false},
        {"v1", false},
        {"v1.", false},
        {"vg.a", false},
        {"v1.a/", false},
        {"v1.%41", false},
    };
    for (const auto& [host, isAccepted] : cases) {
        const std::string text = "https://["s + host + "]:80/a";
        EXPECT_EQ(URL::parse(text).has_value(), isAccepted) << text;
    }
}

TEST(URL, AVeryLongAddressIsOneLikeAnyOther) {
    const std::string path(1 << 20, 'a');
    EXPECT_EQ(URL::parse("https://h/" + path)->path().size(), path.size() + 1);
    EXPECT_FALSE(URL::parse("https://h/" + path + " "));
}

TEST(URL, AddressesAreEqualByTheirText) {
    EXPECT_EQ(URL::parse("https://h/a"), URL::parse("https://h/a"));
    EXPECT_NE(URL::parse("https://h"), URL::parse("https://h/"));
    EXPECT_NE(URL::parse("https://h/a"), URL::parse("https://H/a"));
    EXPECT_NE(URL::parse("https://h/%41"), URL::parse("https://h/A"));
    EXPECT_NE(URL::parse("https://h/?a"), URL::parse("https://h/#a"));
}

TEST(URL, ADownloadStandsBesideTheLastComponent) {
    const struct {
        const char* feed;
        const char* download;
    } cases[] = {
        {"https://h/app/feed.json", "https://h/app/downloads/app-2.0.zip"},
        {"https://h/feed.json", "https://h/downloads/app-2.0.zip"},
        {"https://h/", "https://h/downloads/app-2.0.zip"},
        {"https://h", "https://h/downloads/app-2.0.zip"},
        {"https://h//", "https://h/downloads/app-2.0.zip"},
        {"https://h/app/", "https://h/downloads/app-2.0.zip"},
        {"https://h/app/feed/", "https://h/app/downloads/app-2.0.zip"},
        {"https://h/app/feed//", "https://h/app/downloads/app-2.0.zip"},
        {"https://h/app//feed", "https://h/app//downloads/app-2.0.zip"},
        {"https://h/app/feed?channel=beta", "https://h/app/downloads/app-2.0.zip"},
        {"https://h/app/feed?next=/a/b/c", "https://h/app/downloads/app-2.0.zip"},
        {"https://h/app/feed#top", "https://h/app/downloads/app-2.0.zip"},
        {"https://h/app/feed?q#/f/", "https://h/app/downloads/app-2.0.zip"},
        {"https://h?channel=/beta/", "https://h/downloads/app-2.0.zip"},
        {"https://h#/f/", "https://h/downloads/app-2.0.zip"},
        {"http://user:secret@h:8080/a/feed", "http://user:secret@h:8080/a/downloads/app-2.0.zip"},
        {"https://[::1]/a/feed", "https://[::1]/a/downloads/app-2.0.zip"},
        {"https://h/a%2Fb/feed", "https://h/a%2Fb/downloads/app-2.0.zip"},
        {"https://h/a%20b/feed%2F", "https://h/a%20b/downloads/app-2.0.zip"},
        {"https://h/a/../feed", "https://h/a/../downloads/app-2.0.zip"},
    };
    for (const auto& [feed, download] : cases)
        EXPECT_EQ(URL::parse(feed)->download("app-2.0.zip").text(), download) << feed;
}

TEST(URL, ADownloadsNameIsOnePathComponentWhateverItHolds) {
    const struct {
        std::string name;
        const char* component;
    } cases[] = {
        {"app-2.0_(1)+x~.zip", "app-2.0_(1)+x~.zip"},
        {"My App.zip", "My%20App.zip"},
        {"a?b=c", "a%3Fb=c"},
        {"a#b", "a%23b"},
        {"a%20b", "a%2520b"},
        {"%2e%2e", "%252e%252e"},
        {"a\\..\\b", "a%5C..%5Cb"},
        {"a/../b", "a%2F..%2Fb"},
        {"Київ", "%D0%9A%D0%B8%D1%97%D0%B2"},
        {"a\0b\n"s, "a%00b%0A"},
        {"\xFF", "%FF"},
        {"a\"<>^`{|}[]", "a%22%3C%3E%5E%60%7B%7C%7D%5B%5D"},
        {"a:b@c;d", "a:b@c;d"},
    };
    for (const auto& [name, component] : cases) {
        const URL download = URL::parse("https://h/app/feed?q")->download(name);
        EXPECT_EQ(download.text(), "https://h/app/downloads/"s + component);
        EXPECT_EQ(URL::parse(download.text()), download) << component;
    }
}

}  // namespace
}  // namespace quillmere
