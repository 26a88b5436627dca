// The server's connection text is read as the client library reads it: a password or a password
// file is refused however it is spelled, and what is kept is written again from the options.
#include <gtest/gtest.h>

#include "suite/db/database.h"
#include "suite/base/error.h"
#include "suite/db/pg_session.h"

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
