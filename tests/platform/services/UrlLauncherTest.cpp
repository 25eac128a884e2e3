// Which addresses reach the desktop opener, and that one reaches it as exactly one argument.
#include "platform/services/UrlLauncher.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>
#include <sys/wait.h>

using plat::UrlLauncher;
using testing_support::LogCapture;
using testing_support::TempDir;

TEST(UrlLauncherTest, AcceptsOnlyPlainHttpsAndMailto)
{
    const char* allowed[] = {
        "https://support.tessaroc.example/",
        "https://support.tessaroc.example",
        "HTTPS://Store.Example:8443/app/id123?lang=en&src=game#top",
        "https://news.example/a%20b/%C3%A9t%C3%A9",
        "https://cdn.example/path/file.html?q=a+b,c~d_e",
        "mailto:support@tessaroc.example",
        "mailto:support@tessaroc.example?subject=Help%20me&body=Player%207",
    };
    for (const char* url : allowed) {
        EXPECT_TRUE(UrlLauncher::isAllowed(url)) << url;
    }
    // The prefix is 18 characters long, so this address has MAX_URL_LENGTH + 18 characters. It is
    // otherwise well formed, which leaves its length as the reason to refuse it.
    const std::string tooLong = "https://a.example/" + std::string(UrlLauncher::MAX_URL_LENGTH, 'a');
    const char* refused[] = {
        "",
        "javascript:alert(1)",
        "JavaScript://comment%0Aalert(1)",
        "file:///etc/passwd",
        "http://support.tessaroc.example/", // only https leaves the game
        "ftp://files.example/",
        "data:text/html,hello",
        "https://",
        "https:///path",
        "https://-oProxyCommand=x/",
        "https://good.example@evil.example/",
        "https://[::1]/",
        "https://host.example:/",
        "https://host.example:99999x/",
        "https://host.example/a b",
        "https://host.example/\"quoted\"",
        "https://host.example/it's",
        "https://host.example/;reboot",
        "https://host.example/$(id)",
        "https://host.example/`id`",
        "https://host.example/a|b",
        "https://host.example/a\\b",
        "https://host.example/a\nb",
        "https://host.example/%zz",
        "https://host.example/%4",
        "https://host.example/caf\xc3\xa9",
        "mailto:",
        "mailto:?subject=x",
        "mailto:nobody",
        "mailto:a@b.example;rm",
        "--help",
        "xdg-open https://host.example/",
    };
    for (const char* url : refused) {
        EXPECT_FALSE(UrlLauncher::isAllowed(url)) << url;
    }
    EXPECT_FALSE(UrlLauncher::isAllowed(tooLong));
    // The explicit count of 24 keeps the NUL and the b behind it. Built from the bare literal, the
    // string would end after the a and be an ordinary address.
    EXPECT_FALSE(UrlLauncher::isAllowed(std::string("https://host.example/a\0b", 24)));
}

TEST(UrlLauncherTest, TestModeRecordsWithoutStartingAnything)
{
    LogCapture log;
    UrlLauncher launcher;
    // With spawning off, open still checks and records the address but starts no process, so
    // lastChild stays 0.
    launcher.setSpawning(false);
    EXPECT_TRUE(launcher.open("https://support.tessaroc.example/"));
    EXPECT_EQ(launcher.lastOpened(), "https://support.tessaroc.example/");
    EXPECT_EQ(launcher.lastChild(), 0);

    EXPECT_FALSE(launcher.open("javascript:alert(1)"));
    EXPECT_EQ(launcher.lastOpened(), "https://support.tessaroc.example/"); // a refusal opens nothing
    EXPECT_TRUE(log.contains("refused")) << log.text();
}

TEST(UrlLauncherTest, TheOpenerGetsTheAddressAsOneArgument)
{
    TempDir bin;
    const auto script =
        bin.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args\"\n");
    ::chmod(script.c_str(), 0700);
    // The value is copied into a string because a later setenv may invalidate the pointer getenv
    // returned.
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    // The temporary directory comes first so that the script is found before a real xdg-open. The
    // old path stays behind it because the script itself calls dirname.
    setenv("PATH", (bin.path().string() + ":" + saved).c_str(), 1);

    UrlLauncher launcher;
    const std::string url = "https://news.example/page?a=1&b=2#part";
    ASSERT_TRUE(launcher.open(url));
    // This must stop the test on failure: waitpid with 0 or -1 would wait for some other child.
    ASSERT_GT(launcher.lastChild(), 0);
    int status = -1;
    // Waiting also guarantees that the script has finished writing its file before it is read
    // below.
    ASSERT_EQ(::waitpid(launcher.lastChild(), &status, 0), launcher.lastChild());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Had a shell parsed the address, the & would have cut it after a=1.
    EXPECT_EQ(TempDir::read(bin / "args"), "1\n" + url + "\n");
    launcher.reap(); // the child was collected above; reaping again is harmless

    // With the script deleted and its directory the whole search path, an opener installed on the
    // machine cannot be found either.
    setenv("PATH", bin.path().c_str(), 1);
    ::unlink(script.c_str());
    LogCapture log;
    EXPECT_FALSE(launcher.open(url)); // no opener on this desktop
    EXPECT_TRUE(log.contains("cannot start xdg-open")) << log.text();
    setenv("PATH", saved.c_str(), 1);
}
