#pragma once
// Compact storage of rule-model states for breadth-first searches: a fixed-size packing of a state
// and a visited set that remembers how each state was reached.
#include "tools/solver/RuleModel.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tools {

/// Packs a state into a fixed number of bytes: head cell, the body as 2-bit turns, the sorted
/// stones (missing ones as 0xFFFF at the end) and the apple bits.
class StateCodec {
public:
    // The sizes come from the longest possible snake, so one key size fits every state of the
    // level. A maximum length of 7 has 6 links, or 12 bits, which round up to 2 bytes. The model
    // is held by reference and must outlive the codec.
    explicit StateCodec(const RuleModel& model) : model_(model) {
        bodyBytes_ = (2 * (model.MaxLength() - 1) + 7) / 8;
        appleBytes_ = (model.AppleCount() + 7) / 8;
        size_ = 2 + bodyBytes_ + 2 * model.StoneCount() + appleBytes_;
    }

    std::size_t Size() const { return static_cast<std::size_t>(size_); }

    void Encode(const ModelState& s, std::uint8_t* out) const {
        std::memset(out, 0, Size());
        Put16(out, s.snake[0]);
        std::uint8_t* body = out + 2;
        for (std::size_t i = 1; i < s.snake.size(); ++i) {
            int d = s.snake[i] - s.snake[i - 1];
            unsigned code = d == model_.Stride() ? 0u : d == -model_.Stride() ? 1u : d == -1 ? 2u : 3u;
            std::size_t bit = 2 * (i - 1);
            body[bit / 8] |= static_cast<std::uint8_t>(code << (bit % 8));
        }
        std::uint8_t* stones = body + bodyBytes_;
        for (int k = 0; k < model_.StoneCount(); ++k)
            Put16(stones + 2 * k,
                  k < static_cast<int>(s.stones.size()) ? s.stones[static_cast<std::size_t>(k)] : 0xFFFF);
        std::uint8_t* apples = stones + 2 * model_.StoneCount();
        for (int b = 0; b < appleBytes_; ++b) apples[b] = static_cast<std::uint8_t>(s.apples >> (8 * b));
    }

    void Decode(const std::uint8_t* in, ModelState& s) const {
        const std::uint8_t* stones = in + 2 + bodyBytes_;
        const std::uint8_t* apples = stones + 2 * model_.StoneCount();
        s.apples = 0;
        for (int b = 0; b < appleBytes_; ++b) s.apples |= std::uint64_t{apples[b]} << (8 * b);
        // The length is not stored but derived from the apples eaten, so the packing relies on the
        // snake growing by exactly one segment per apple. The apple bits must therefore be read
        // before the body.
        const int eaten = model_.AppleCount() - std::popcount(s.apples);
        const int length = game::kLevelStartLength + eaten;
        s.snake.resize(static_cast<std::size_t>(length));
        s.snake[0] = Get16(in);
        const std::uint8_t* body = in + 2;
        for (int i = 1; i < length; ++i) {
            std::size_t bit = 2 * static_cast<std::size_t>(i - 1);
            unsigned code = body[bit / 8] >> (bit % 8) & 3u;
            int d = code == 0 ? model_.Stride() : code == 1 ? -model_.Stride() : code == 2 ? -1 : 1;
            s.snake[static_cast<std::size_t>(i)] = s.snake[static_cast<std::size_t>(i - 1)] + d;
        }
        s.stones.clear();
        for (int k = 0; k < model_.StoneCount(); ++k) {
            int c = Get16(stones + 2 * k);
            if (c == 0xFFFF) break;
            s.stones.push_back(c);
        }
    }

private:
    static void Put16(std::uint8_t* p, int v) {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
    }
    static int Get16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

    const RuleModel& model_;
    int bodyBytes_ = 0;
    int appleBytes_ = 0;
    int size_ = 0;
};

// Mixes eight bytes at a time and then a zero-padded tail of up to seven. The length goes into the
// seed, so the padding does not make keys of different lengths alike by itself. Words are read in
// the machine's byte order, so the values suit in-memory tables only.
inline std::uint64_t HashBytes(const std::uint8_t* p, std::size_t n) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    while (n >= 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        h = (h ^ v) * 0xFF51AFD7ED558CCDull;
        // The table index is taken from the low bits, so the high bits are folded down into them.
        h ^= h >> 32;
        p += 8;
        n -= 8;
    }
    std::uint64_t v = 0;
    std::memcpy(&v, p, n);
    h = (h ^ v) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    return h;
}

/// The visited set: packed states in an arena, an open-addressing table of their indices, and for
/// each state the state it was reached from and the move that reached it.
class StateStore {
public:
    // The table size stays a power of two, because slots are found with size - 1 as a bit mask.
    explicit StateStore(std::size_t keySize) : keySize_(keySize) { table_.assign(1u << 12, 0); }

    std::size_t Count() const { return parent_.size(); }
    const std::uint8_t* Key(std::size_t i) const { return arena_.data() + i * keySize_; }

    /// Adds the key unless present; returns true when it was new.
    bool Insert(const std::uint8_t* key, std::uint32_t parent, Move move) {
        // Keeping the table at most half full guarantees an empty slot, which is what ends the
        // probing here and in Find. With 4096 slots, the 2049th key triggers the growth.
        if ((Count() + 1) * 2 > table_.size()) Grow();
        std::size_t mask = table_.size() - 1;
        for (std::size_t slot = HashBytes(key, keySize_) & mask;; slot = (slot + 1) & mask) {
            std::uint32_t entry = table_[slot];
            if (entry == 0) {
                // The key must not point into this arena, as the insertion may move its storage.
                arena_.insert(arena_.end(), key, key + keySize_);
                parent_.push_back(parent);
                move_.push_back(move);
                // Count already includes the new state here, so it equals the index plus one.
                table_[slot] = static_cast<std::uint32_t>(Count());
                return true;
            }
            if (std::memcmp(Key(entry - 1), key, keySize_) == 0) return false;
        }
    }

    /// The index of a stored key, or -1.
    std::int64_t Find(const std::uint8_t* key) const {
        std::size_t mask = table_.size() - 1;
        for (std::size_t slot = HashBytes(key, keySize_) & mask;; slot = (slot + 1) & mask) {
            std::uint32_t entry = table_[slot];
            if (entry == 0) return -1;
            if (std::memcmp(Key(entry - 1), key, keySize_) == 0) return entry - 1;
        }
    }

    /// The moves from a root (the first `roots` states stored) to state i.
    std::string PathTo(std::size_t i, std::size_t roots = 1) const {
        std::string path;
        while (i >= roots) {
            path.push_back(MoveLetter(move_[i]));
            i = parent_[i];
        }
        std::reverse(path.begin(), path.end());
        return path;
    }

private:
    void Grow() {
        std::vector<std::uint32_t> bigger(table_.size() * 2, 0);
        std::size_t mask = bigger.size() - 1;
        // Slots depend on the table size, so every entry is hashed again from its key. The keys
        // are known to be distinct and need no comparison, and state indices do not change.
        for (std::uint32_t entry : table_) {
            if (entry == 0) continue;
            std::size_t slot = HashBytes(Key(entry - 1), keySize_) & mask;
            while (bigger[slot] != 0) slot = (slot + 1) & mask;
            bigger[slot] = entry;
        }
        table_.swap(bigger);
    }

    std::size_t keySize_;
    std::vector<std::uint8_t> arena_;
    std::vector<std::uint32_t> parent_;
    std::vector<Move> move_;
    std::vector<std::uint32_t> table_;  // state index + 1, 0 = empty
};

}  // namespace tools
