// Grid rows cut from blocks of their own: rows made in several threads at once and freed in
// another keep their cells, and a block that lost its last row goes back to the system.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "suite/base/compact_text.h"
#include "suite/controls/row_blocks.h"

namespace {

// Rows of cells of 16 bytes each, in row memory.
using Cells = std::vector<suite::CompactText, suite::RowAllocator<suite::CompactText>>;

std::vector<Cells> MakeRows(int thread, int count) {
    const suite::RowsFromBlocks read;
    std::vector<Cells> rows;
    for (int r = 0; r < count; ++r) {
        Cells row(40);  // 640 bytes: from a block
        row[0].Assign("thread " + std::to_string(thread) + " row " + std::to_string(r) + ", a text on the heap");
        row[39].Assign(std::to_string(r));
        rows.push_back(std::move(row));
    }
    return rows;
}

TEST(RowBlocksTest, RowsMadeInThreadsKeepTheirCellsAndTheirBlocksGoBackOnceFreed) {
    const std::size_t before = suite::RowBlocksHeld();
    std::vector<std::vector<Cells>> made(4);
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) threads.emplace_back([&made, t] { made[t] = MakeRows(t, 20000); });
        for (std::thread& thread : threads) thread.join();
    }
    EXPECT_GE(suite::RowBlocksHeld() - before, 4 * 20000 * 640 / (2 << 20)) << "the rows take blocks";
    for (int t = 0; t < 4; ++t)
        for (int r = 0; r < 20000; r += 997) {
            EXPECT_EQ(made[t][r][0].Str(), "thread " + std::to_string(t) + " row " + std::to_string(r) + ", a text on the heap");
            EXPECT_EQ(made[t][r][39].Str(), std::to_string(r));
            EXPECT_TRUE(made[t][r][1].Empty());
        }
    // Grown, a row moves to a larger piece; a small row comes from the heap.
    made[0][0].resize(100);
    EXPECT_EQ(made[0][0][39].Str(), "0");
    Cells small(3);
    small[2].Assign("x");
    made.clear();
    EXPECT_LE(suite::RowBlocksHeld(), before + 1) << "at most the block this thread cuts from";
    EXPECT_EQ(small[2].Str(), "x");
}

// A row made on its own, kept while large lists come and go, holds no block of theirs.
TEST(RowBlocksTest, ARowMadeOnItsOwnHoldsNoBlockOfTheListsMadeAroundIt) {
    const std::size_t before = suite::RowBlocksHeld();
    std::vector<Cells> first = MakeRows(0, 5000);
    Cells kept(40);
    kept[0].Assign("kept");
    std::vector<Cells> second = MakeRows(0, 5000);
    first.clear();
    second.clear();
    EXPECT_LE(suite::RowBlocksHeld(), before + 1) << "at most the block this thread cuts from";
    EXPECT_EQ(kept[0].Str(), "kept");
}

// Rows made where the heap holds what the thread has just freed stay there, blocks asked or not,
// and keep their cells.
TEST(RowBlocksTest, RowsMadeFromTheHeapTakeNoBlock) {
    const std::size_t before = suite::RowBlocksHeld();
    std::vector<Cells> rows;
    {
        const suite::RowsFromHeap heap;
        rows = MakeRows(1, 10000);
    }
    EXPECT_LE(suite::RowBlocksHeld(), before + 1) << "at most the block this thread cuts from";
    EXPECT_EQ(rows[9999][39].Str(), "9999");
    std::vector<Cells> blocks = MakeRows(1, 10000);
    EXPECT_GE(suite::RowBlocksHeld() - before, 10000 * 640 / (2 << 20)) << "outside, the rows take blocks again";
}

}  // namespace
