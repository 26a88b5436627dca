// The server's connection text is read as the client library reads it: a password or a password
// file is refused however it is spelled, and what is kept is written again from the options. What
// the server reports leads with our sentence.
#include <gtest/gtest.h>

#include <functional>

#include "suite/base/error.h"
#include "suite/db/database.h"
#include "suite/db/pg_session.h"
#include "support/server_template.h"

namespace {

std::string Refusal(const std::string& server) {
    try {
        suite::ConnectionText::Parse("server=" + server + ";acc=001");
    } catch (const suite::Error& e) {
        return e.what();
    }
    return "accepted";
}

TEST(ServerTextTest, APasswordIsRefusedHoweverSpelled) {
    const char* texts[] = {
        "host=db password=secret",
        "host=db password = 'two words'",
        "host=db passfile=/home/planner/.pgpass",
        "postgresql://planner:secret@db/plenmor",
        "postgresql://db/plenmor?password=secret",
        "postgresql://db/plenmor?pass%77ord=secret",
        "postgres://db/plenmor?%70assfile=/tmp/p",
        "postgresql://db/plenmor?password=",
    };
    for (const char* text : texts)
        EXPECT_EQ(Refusal(text), "连接串不能含口令: 口令请放在口令文件 (~/.pgpass 或 PGPASSFILE) 或环境变量 PGPASSWORD 中")
            << text;
    EXPECT_EQ(Refusal("host=db PASSWORD=secret").rfind("连接串格式错误: ", 0), 0u);
}

TEST(ServerTextTest, WhatIsKeptIsWrittenAgainFromTheOptions) {
    struct Case {
        const char* given;
        const char* kept;
    } cases[] = {
        {"host=db dbname=plenmor", "dbname='plenmor' host='db'"},
        {"postgresql://planner@db:5433/plenmor", "user='planner' dbname='plenmor' host='db' port='5433'"},
        {"postgresql://db/plenmor?host%61ddr=10.0.0.1", "dbname='plenmor' host='db' hostaddr='10.0.0.1'"},
        {"host=db application_name='it\\'s'", "host='db' application_name='it\\'s'"},
    };
    for (const Case& c : cases) {
        const std::string kept = suite::ConnectionText::Parse(std::string("server=") + c.given + ";acc=001").server;
        EXPECT_EQ(kept, c.kept) << c.given;
        EXPECT_EQ(suite::CheckedServerText(kept), kept) << c.given;
    }
}

}  // namespace

namespace {

std::string FailureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const suite::DbError& e) {
        return e.Description();
    }
    return "no failure";
}

// Our sentence, then the client library's own text after ": ".
void ExpectLeads(const std::string& message, const std::string& sentence) {
    EXPECT_EQ(message.rfind(sentence + ": ", 0), 0u) << message;
    EXPECT_GT(message.size(), sentence.size() + 4) << message;
}

TEST(ServerMessageTest, AServerFailureLeadsWithOurSentenceAndKeepsTheLibrarysText) {
    const std::string server = testsupport::TestServer();
    if (server.empty()) GTEST_SKIP() << "the server's own failures: the server runs only";
    suite::Connection missing;
    ExpectLeads(FailureOf([&] {
                    missing.Open(testsupport::ServerTestAccountText(server, "plenmor_no_such_database").ToString());
                }),
                "无法连接数据库服务器");
    suite::Connection db;
    db.Open("server=" + server);
    ExpectLeads(FailureOf([&] { db.Query("SELECT * FROM no_such_table"); }), "数据库语句失败");
    db.ExecuteScript("CREATE TEMPORARY TABLE once (code VARCHAR(10) PRIMARY KEY)");
    db.Execute("INSERT INTO once (code) VALUES ('a')");
    const std::string twice = FailureOf([&] { db.Execute("INSERT INTO once (code) VALUES ('a')"); });
    ExpectLeads(twice, "数据库语句失败");
    EXPECT_TRUE(twice.ends_with(" (index once_pkey)")) << twice;
}

// A refusal whose reason the server names is told in our words, what happened and what to do,
// with the server's own text after them in brackets; a rule's own raised text stays as it is.
TEST(ServerMessageTest, AServerRefusalSaysWhatHappenedAndWhatToDoBeforeTheServersText) {
    const std::string server = testsupport::TestServer();
    if (server.empty()) GTEST_SKIP() << "the server's own refusals: the server runs only";
    suite::Connection db;
    db.Open("server=" + server);
    db.ExecuteScript("CREATE TEMPORARY TABLE short (code VARCHAR(4) NOT NULL, n NUMERIC(4,1))");
    struct Case {
        const char* sql;
        const char* words;
        const char* serverText;
    } cases[] = {
        {"INSERT INTO short (code) VALUES ('0101001')", "文字超出栏目的长度, 内容未写入, 请缩短后再保存", "value too long"},
        {"INSERT INTO short (code) VALUES (NULL)", "缺少必须有的值, 内容未写入, 请补全后再保存", "not-null"},
        {"INSERT INTO short (code, n) VALUES ('a', 12345)", "数值超出栏目能存的范围, 内容未写入, 请检查数量和金额", "overflow"},
        {"SELECT * FROM no_such_table", "账套缺少要用的表, 可能未建全或未升级, 请联系管理员", "no_such_table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const std::string message = FailureOf([&] {
            if (std::string(c.sql).starts_with("SELECT")) db.Query(c.sql);
            else db.Execute(c.sql);
        });
        EXPECT_EQ(message.rfind(std::string("数据库语句失败: ") + c.words + " (", 0), 0u) << message;
        EXPECT_NE(message.find(c.serverText), std::string::npos) << message;
        EXPECT_TRUE(message.ends_with(")")) << message;
    }
    // A database made read-only (as a standby is) names itself and who can help.
    const std::string name = db.Scalar("SELECT current_database()")->Text();
    db.ExecuteScript("SET default_transaction_read_only = on");
    const std::string message = FailureOf([&] { db.Execute("CREATE TABLE plenmor_read_only_probe (a INTEGER)"); });
    EXPECT_EQ(message.rfind("数据库语句失败: 服务器上的账套数据库 " + name + " 只读, 内容未写入, 请联系管理员 (", 0), 0u)
        << message;
    EXPECT_NE(message.find("read-only transaction"), std::string::npos) << message;
}

}  // namespace
