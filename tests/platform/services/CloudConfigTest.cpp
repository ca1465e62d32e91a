// The per-user file config/cloud.json and the TOMBLIGHT_CLOUD_* variables: which backend, which
// address, and the password only from a file no one else can read.
#include <stdlib.h>
#include <sys/stat.h>

#include "ServicesFixture.h"
#include "platform/services/CloudConfig.h"

namespace tl::test {
namespace {

constexpr const char* kEnv[] = {"TOMBLIGHT_CLOUD_URL", "TOMBLIGHT_CLOUD_USER", "TOMBLIGHT_CLOUD_PASSWORD"};

class CloudConfigTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string dataDir = dir.path + "/";
    std::string file = dir.file("config/cloud.json");

    CloudConfigTest() {
        for (const char* v : kEnv) ::unsetenv(v);
    }
    ~CloudConfigTest() override {
        for (const char* v : kEnv) ::unsetenv(v);
    }
    void write(const std::string& json, mode_t mode = 0600) {
        writeText(file, json);
        ::chmod(file.c_str(), mode);
    }
};

TEST_F(CloudConfigTest, TheFileChoosesTheBackend) {
    struct Case {
        const char* json;
        CloudSettings::Kind kind;
        std::string where;  // the folder or the url
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {nullptr, CloudSettings::Kind::LocalFolder, dataDir + "saved-games/", "", ""},
        {R"({"localFolder": "/home/anna/Sync/Tomblight"})", CloudSettings::Kind::LocalFolder,
         "/home/anna/Sync/Tomblight/", "", ""},
        {R"({"url": "https://dav.example.org/dav", "user": "anna", "password": "s3cret"})",
         CloudSettings::Kind::WebDav, "https://dav.example.org/dav/", "anna", "s3cret"},
        {R"({"url": "http://127.0.0.1:8080/", "user": "anna"})", CloudSettings::Kind::WebDav,
         "http://127.0.0.1:8080/", "anna", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json ? c.json : "no file");
        std::filesystem::remove(file);
        if (c.json) write(c.json);
        CloudSettings s = readCloudSettings(dataDir);
        EXPECT_EQ(s.problem, "");
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.kind == CloudSettings::Kind::WebDav ? s.url : s.localFolder, c.where);
        EXPECT_EQ(s.user, c.user);
        EXPECT_EQ(s.password, c.password);
    }
}

TEST_F(CloudConfigTest, WhatCannotBeUsedIsRefusedWithAReasonThatKeepsTheSecrets) {
    struct Case {
        const char* json;
        mode_t mode;
        std::string problem;
    };
    const Case cases[] = {
        {R"({"url": "https://dav.example.org/", "password": "s3cret"})", 0644,
         file + " holds a password but other users can read or change it (mode 0644); the password is not used "
                "until only its owner can: chmod 600 " + file},
        {R"({"url": "https://dav.example.org/", "password": "s3cret"})", 0620, "(mode 0620)"},
        {R"({"url": "http://dav.example.org/"})", 0600,
         "plain http is allowed only to this machine (localhost, 127.x.x.x, [::1]); use https for dav.example.org"},
        {R"({"url": "https://anna:s3cret@dav.example.org/"})", 0600, "it holds a user name or password"},
        {R"({"url": "ftp://dav.example.org/"})", 0600, "it is not an http or https address"},
        {R"({"user": 5})", 0600, file + ": \"user\" must be a text"},
        {R"(not json)", 0600, file + " is not a JSON object of settings"},
        {R"({"localFolder": "Sync"})", 0600, "\"localFolder\" must be an absolute path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        write(c.json, c.mode);
        CloudSettings s = readCloudSettings(dataDir);
        EXPECT_NE(s.problem.find(c.problem), std::string::npos) << s.problem;
        EXPECT_EQ(s.problem.find("s3cret"), std::string::npos) << s.problem;
        EXPECT_EQ(s.password, "");
    }
}

TEST_F(CloudConfigTest, AnUnknownKeyIsNamedAndTheRestStillCounts) {
    write(R"({"url": "https://dav.example.org/", "pasword": "typo"})");
    CloudSettings s = readCloudSettings(dataDir);
    EXPECT_EQ(s.problem, "");
    EXPECT_EQ(s.kind, CloudSettings::Kind::WebDav);
    ASSERT_EQ(s.warnings.size(), 1u);
    EXPECT_EQ(s.warnings[0], file + ": \"pasword\" is not a setting (known: url, user, password, localFolder)");
}

TEST_F(CloudConfigTest, TheEnvironmentTakesThePlaceOfTheFileForOneRun) {
    write(R"({"url": "https://home.example.org/", "user": "anna", "password": "file-secret"})");
    ::setenv("TOMBLIGHT_CLOUD_URL", "https://elsewhere.example.org/dav/", 1);
    ::setenv("TOMBLIGHT_CLOUD_USER", "bert", 1);
    CloudSettings s = readCloudSettings(dataDir);
    EXPECT_EQ(s.url, "https://elsewhere.example.org/dav/");
    EXPECT_EQ(s.user, "bert");
    EXPECT_EQ(s.password, "") << "the file's password never goes to the run's own server";

    ::unsetenv("TOMBLIGHT_CLOUD_URL");
    ::unsetenv("TOMBLIGHT_CLOUD_USER");
    ::setenv("TOMBLIGHT_CLOUD_PASSWORD", "env-secret", 1);
    ::chmod(file.c_str(), 0644);  // its password is not used, so its mode does not matter
    s = readCloudSettings(dataDir);
    EXPECT_EQ(s.problem, "");
    EXPECT_EQ(s.url, "https://home.example.org/");
    EXPECT_EQ(s.user, "anna");
    EXPECT_EQ(s.password, "env-secret");
}

// The client itself: a refused password means no sign-in, one line, and nothing sent.
TEST_F(CloudConfigTest, ARefusedPasswordFailsSignIn) {
    DataDirScope data;
    writeText(data.dir.file("config/cloud.json"), R"({"url": "http://127.0.0.1:9/", "password": "s3cret"})");
    ::chmod(data.dir.file("config/cloud.json").c_str(), 0644);
    LogCapture log;
    Device d(nullptr);
    EXPECT_FALSE(d.signIn());
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find("chmod 600"), std::string::npos) << log.lines[0];
    EXPECT_EQ(log.all().find("s3cret"), std::string::npos);
}

}  // namespace
}  // namespace tl::test
