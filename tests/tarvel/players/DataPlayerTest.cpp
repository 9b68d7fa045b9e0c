// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/players/DataPlayer.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <new>

namespace {

using Bytes = std::array<unsigned char, sizeof(CDataPlayer)>;

Bytes BytesOf(const CDataPlayer& d) {
    Bytes b;
    std::memcpy(b.data(), &d, b.size());
    return b;
}

// A record whose every byte, padding included, differs from its neighbours and from zero.
CDataPlayer Patterned() {
    Bytes b;
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(0x41 + i);
    CDataPlayer d;
    std::memcpy(static_cast<void*>(&d), b.data(), b.size());
    return d;
}

// Raw storage filled with garbage, as memory is before a record is constructed in it.
struct alignas(CDataPlayer) DirtyStorage {
    unsigned char bytes[sizeof(CDataPlayer)];
    DirtyStorage() { std::memset(bytes, 0xAB, sizeof(bytes)); }
};

TEST(DataPlayerTest, ConstructorZeroesAllBytesPaddingIncluded) {
    DirtyStorage raw;
    auto* d = new (raw.bytes) CDataPlayer;
    EXPECT_EQ(BytesOf(*d), Bytes{});
    d->~CDataPlayer();
}

TEST(DataPlayerTest, CopyConstructorCopiesAllBytes) {
    const CDataPlayer src = Patterned();
    DirtyStorage raw;
    auto* copy = new (raw.bytes) CDataPlayer(src);
    EXPECT_EQ(BytesOf(*copy), BytesOf(src));
    copy->~CDataPlayer();
}

TEST(DataPlayerTest, AssignmentCopiesAllBytesAndReturnsTheRecord) {
    const CDataPlayer src = Patterned();
    CDataPlayer dst;
    CDataPlayer& result = (dst = src);
    EXPECT_EQ(&result, &dst);
    EXPECT_EQ(BytesOf(dst), BytesOf(src));

    CDataPlayer& self = dst;
    dst = self;
    EXPECT_EQ(BytesOf(dst), BytesOf(src));
}

} // namespace
