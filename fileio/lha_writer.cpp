/*
 * Compresses bytes into an -lh5- stream and wraps them as archive members. CompressLh5 turns the
 * data into literals and matches found through hash chains and hands them to SendBlock in blocks
 * of up to 0x8000 symbols. SendBlock counts the symbols, builds Huffman codes with MakeCode and
 * writes the code lengths before the symbols, since a decoder rebuilds the codes from them. One
 * BitWriter runs through all blocks and is flushed once at the end, because blocks follow each
 * other without byte alignment. AppendLhaMember adds the header and keeps the smaller form.
 */
#include "fileio/lha_writer.h"

#include <algorithm>
#include <array>
#include <queue>
#include <vector>

#include "platform/crc16.h"

namespace fileio {
namespace {

constexpr int kWindowBits = 13;                  // 8 KB window
constexpr int kWindowSize = 1 << kWindowBits;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 256;
constexpr int kCharCodes = 256 + kMaxMatch - kMinMatch + 1;  // 510
constexpr int kOffsetCodes = kWindowBits + 1;                // 14
constexpr int kOffsetBits = 4;    // bits of the offset table's length
constexpr int kLengthCodes = 19;  // codes of the code-length table
constexpr int kLengthBits = 5;
constexpr int kCharCountBits = 9;
constexpr int kMaxCodeLength = 16;
constexpr std::size_t kBlockSymbols = 0x8000;  // below the 16-bit block count
constexpr int kHashBits = 15;
constexpr int kMaxChain = 48;

// Packs values into bytes with the highest bit first: Put(3, 5) adds 1, 0, 1. A byte reaches the
// string only when full, so Flush must end the stream.
class BitWriter {
 public:
  explicit BitWriter(std::string* out) : out_(out) {}
  void Put(int count, std::uint32_t value) {
    for (int i = count - 1; i >= 0; --i) {
      bits_ = static_cast<std::uint8_t>((bits_ << 1) | ((value >> i) & 1));
      if (++filled_ == 8) {
        out_->push_back(static_cast<char>(bits_));
        bits_ = 0;
        filled_ = 0;
      }
    }
  }
  void Flush() {
    // The leftover bits move to the top and zeros fill the rest: 101 alone becomes 0xA0.
    if (filled_ > 0) out_->push_back(static_cast<char>(bits_ << (8 - filled_)));
    bits_ = 0;
    filled_ = 0;
  }

 private:
  std::string* out_;
  std::uint8_t bits_ = 0;
  int filled_ = 0;
};

struct Code {
  std::vector<int> lengths;
  std::vector<std::uint32_t> codes;
  int single = -1;  // the only symbol used (its code takes no bits), or -1
};

// Huffman code lengths, limited to kMaxCodeLength by flattening the
// frequencies until the tree is shallow enough; the code stays complete.
std::vector<int> HuffmanLengths(std::vector<std::uint32_t> freq) {
  // At least two symbols must have a frequency above zero; a lone one would be the root and get
  // length 0. MakeCode handles that case before calling.
  const int n = static_cast<int>(freq.size());
  for (;;) {
    struct Node {
      std::uint64_t weight;
      int index;
    };
    auto greater = [](const Node& a, const Node& b) {
      return a.weight != b.weight ? a.weight > b.weight : a.index > b.index;
    };
    std::priority_queue<Node, std::vector<Node>, decltype(greater)> heap(greater);
    // Leaves use the indices below n and joined nodes those from n up; n leaves need at most n - 1
    // joins, so 2 * n slots suffice. The root keeps -1, which ends the climb that measures depth.
    std::vector<int> parent(2 * n, -1);
    for (int i = 0; i < n; ++i)
      if (freq[i] > 0) heap.push({freq[i], i});
    int next = n;
    while (heap.size() > 1) {
      Node a = heap.top();
      heap.pop();
      Node b = heap.top();
      heap.pop();
      parent[a.index] = next;
      parent[b.index] = next;
      heap.push({a.weight + b.weight, next++});
    }
    std::vector<int> lengths(n, 0);
    int longest = 0;
    for (int i = 0; i < n; ++i) {
      if (freq[i] == 0) continue;
      int depth = 0;
      for (int p = parent[i]; p >= 0; p = parent[p]) ++depth;
      lengths[i] = depth;
      longest = std::max(longest, depth);
    }
    if (longest <= kMaxCodeLength) return lengths;
    // Halving evens out rare and common symbols, and the floor of 1 keeps a used symbol from
    // losing its code: 40, 3, 1 become 20, 1, 1.
    for (auto& f : freq)
      if (f > 0) f = std::max<std::uint32_t>(1, f >> 1);
  }
}

Code MakeCode(const std::vector<std::uint32_t>& freq) {
  Code code;
  const int n = static_cast<int>(freq.size());
  code.lengths.assign(n, 0);
  code.codes.assign(n, 0);
  int used = 0, last = 0;
  for (int i = 0; i < n; ++i)
    if (freq[i] > 0) {
      ++used;
      last = i;
    }
  if (used <= 1) {
    // With no symbol used this is symbol 0. The lengths stay zero, so PutCode and WriteSmallTable
    // go by `single` instead.
    code.single = last;
    return code;
  }
  code.lengths = HuffmanLengths(freq);
  // Canonical codes: shorter codes first, symbols ascending within a length.
  std::uint32_t next = 0;
  // Lengths 1, 2, 2 give the codes 0, 10, 11: after the first symbol `next` is 1, the shift makes
  // it 2, and the other two take 2 and 3.
  for (int len = 1; len <= kMaxCodeLength; ++len) {
    for (int i = 0; i < n; ++i)
      if (code.lengths[i] == len) code.codes[i] = next++;
    next <<= 1;
  }
  return code;
}

void PutCode(BitWriter& out, const Code& code, int symbol) {
  if (code.single >= 0) return;  // a one-symbol table spends no bits
  out.Put(code.lengths[symbol], code.codes[symbol]);
}

// The lengths of a small table: a count, then each length in three bits
// (7 and above continue in unary); after `special` entries, a two-bit count
// of zero lengths skipped.
void WriteSmallTable(BitWriter& out, const Code& code, int bits, int special) {
  if (code.single >= 0) {
    out.Put(bits, 0);
    out.Put(bits, static_cast<std::uint32_t>(code.single));
    return;
  }
  int n = static_cast<int>(code.lengths.size());
  while (n > 0 && code.lengths[n - 1] == 0) --n;
  out.Put(bits, static_cast<std::uint32_t>(n));
  int i = 0;
  while (i < n) {
    const int k = code.lengths[i++];
    if (k <= 6) {
      out.Put(3, static_cast<std::uint32_t>(k));
    } else {
      // Length 7 takes four bits, 1110; length 16 takes thirteen, twelve ones and a zero.
      out.Put(k - 3, 0xFFFEu & ((1u << (k - 3)) - 1));  // k-4 ones, then a zero
    }
    // At most three zero lengths are skipped, so i - 3 fits in two bits. A `special` of -1 turns
    // this off, as i is at least 1 here.
    if (i == special) {
      while (i < 6 && i < n && code.lengths[i] == 0) ++i;
      out.Put(2, static_cast<std::uint32_t>(i - 3));
    }
  }
}

// Runs of zero lengths in the character table, as the code-length table
// encodes them: calls `emit`(symbol, extra bits, extra value).
template <typename Emit>
void WalkCharLengths(const std::vector<int>& lengths, Emit emit) {
  int n = kCharCodes;
  while (n > 0 && lengths[n - 1] == 0) --n;
  int i = 0;
  while (i < n) {
    const int k = lengths[i++];
    if (k != 0) {
      // Symbols 0 to 2 stand for runs of zeros, so lengths 1 to 16 move up to 3 to 18, the last of
      // the 19 codes.
      emit(k + 2, 0, 0);
      continue;
    }
    int count = 1;
    while (i < n && lengths[i] == 0) {
      ++i;
      ++count;
    }
    if (count <= 2) {
      for (int j = 0; j < count; ++j) emit(0, 0, 0);
    } else if (count <= 18) {
      emit(1, 4, count - 3);
    } else if (count == 19) {
      // A run of 19 fits neither form, as four bits reach 18 and the long form starts at 20, so it
      // is split into 1 and 18.
      emit(0, 0, 0);
      emit(1, 4, 15);
    } else {
      emit(2, kCharCountBits, count - 20);
    }
  }
}

// Gives the number of significant bits: 0 gives 0, 1 gives 1, 5 gives 3. The largest offset, 8191,
// gives 13, the last of the 14 codes.
int OffsetCode(std::uint32_t offset) {
  int bits = 0;
  while (offset) {
    ++bits;
    offset >>= 1;
  }
  return bits;
}

struct Symbol {
  std::uint16_t code;    // a byte, or 256 + match length - 3
  std::uint16_t offset;  // match distance - 1
};

void SendBlock(BitWriter& out, const std::vector<Symbol>& symbols) {
  std::vector<std::uint32_t> char_freq(kCharCodes, 0), offset_freq(kOffsetCodes, 0);
  for (const Symbol& s : symbols) {
    ++char_freq[s.code];
    if (s.code >= 256) ++offset_freq[OffsetCode(s.offset)];
  }
  const Code chars = MakeCode(char_freq);
  out.Put(16, static_cast<std::uint32_t>(symbols.size()));
  if (chars.single >= 0) {
    out.Put(kLengthBits, 0);
    out.Put(kLengthBits, 0);
    out.Put(kCharCountBits, 0);
    out.Put(kCharCountBits, static_cast<std::uint32_t>(chars.single));
  } else {
    std::vector<std::uint32_t> length_freq(kLengthCodes, 0);
    // The walk runs twice, here to count and below to write. Both must emit the same symbols, or
    // one would be written without a code.
    WalkCharLengths(chars.lengths, [&](int symbol, int, int) { ++length_freq[symbol]; });
    const Code length_code = MakeCode(length_freq);
    WriteSmallTable(out, length_code, kLengthBits, 3);
    int n = kCharCodes;
    while (n > 0 && chars.lengths[n - 1] == 0) --n;
    out.Put(kCharCountBits, static_cast<std::uint32_t>(n));
    WalkCharLengths(chars.lengths, [&](int symbol, int extra_bits, int extra) {
      PutCode(out, length_code, symbol);
      if (extra_bits) out.Put(extra_bits, static_cast<std::uint32_t>(extra));
    });
  }
  // An offset table of one code spends no bits per offset, which some
  // decoders mishandle at the end of a member (they drop the last match);
  // a second, unused code keeps every offset at least one bit long.
  if (std::count_if(offset_freq.begin(), offset_freq.end(), [](std::uint32_t f) { return f > 0; }) <= 1)
    ++offset_freq[offset_freq[0] > 0 ? 1 : 0];
  const Code offsets = MakeCode(offset_freq);
  WriteSmallTable(out, offsets, kOffsetBits, -1);
  for (const Symbol& s : symbols) {
    PutCode(out, chars, s.code);
    if (s.code < 256) continue;
    const int oc = OffsetCode(s.offset);
    PutCode(out, offsets, oc);
    // The code implies the top bit, so only the bits below it follow: offset 5 sends code 3 and
    // then 01.
    if (oc > 1) out.Put(oc - 1, s.offset & ((1u << (oc - 1)) - 1));
  }
}

// Needs three readable bytes at `p`. Different triples may share a hash, which only costs time,
// since CompressLh5 compares the bytes themselves.
std::uint32_t Hash3(const unsigned char* p) {
  const std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
  return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

std::uint16_t LhaCrc16(std::string_view data, std::uint16_t crc) { return platform::Crc16A001(data, crc); }

std::string CompressLh5(std::string_view data) {
  std::string out;
  if (data.empty()) return out;
  BitWriter bits(&out);
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t size = data.size();
  // `head` holds the newest position for each hash; `prev`, indexed by position modulo the window
  // size, holds the one before it with the same hash. -1 ends a chain.
  std::vector<std::int64_t> head(std::size_t{1} << kHashBits, -1);
  std::vector<std::int64_t> prev(kWindowSize, -1);
  std::vector<Symbol> symbols;
  symbols.reserve(kBlockSymbols);

  auto insert = [&](std::size_t pos) {
    if (pos + kMinMatch > size) return;
    const std::uint32_t h = Hash3(bytes + pos);
    prev[pos & (kWindowSize - 1)] = head[h];
    head[h] = static_cast<std::int64_t>(pos);
  };

  std::size_t pos = 0;
  while (pos < size) {
    int best_len = 0;
    std::size_t best_dist = 0;
    const std::size_t limit = std::min<std::size_t>(kMaxMatch, size - pos);
    if (limit >= static_cast<std::size_t>(kMinMatch)) {
      std::int64_t candidate = head[Hash3(bytes + pos)];
      for (int chain = 0; chain < kMaxChain && candidate >= 0; ++chain) {
        const std::size_t dist = pos - static_cast<std::size_t>(candidate);
        if (dist > static_cast<std::size_t>(kWindowSize)) break;
        const unsigned char* a = bytes + candidate;
        const unsigned char* b = bytes + pos;
        // Only a candidate that also agrees at best_len can beat the best so far, so others are
        // passed over after one comparison. The index stays below `limit`, as a match of full
        // length ends the search.
        if (a[best_len] == b[best_len]) {
          // A match may run on into the bytes it produces: in "aaaaa" the first byte is a literal,
          // then distance 1 and length 4 cover the rest.
          std::size_t len = 0;
          while (len < limit && a[len] == b[len]) ++len;
          if (static_cast<int>(len) > best_len) {
            best_len = static_cast<int>(len);
            best_dist = dist;
            if (len == limit) break;
          }
        }
        const std::int64_t older = prev[static_cast<std::size_t>(candidate) & (kWindowSize - 1)];
        if (older >= candidate) break;  // the slot was reused by a newer position
        candidate = older;
      }
    }
    if (best_len >= kMinMatch) {
      symbols.push_back({static_cast<std::uint16_t>(256 + best_len - kMinMatch),
                         static_cast<std::uint16_t>(best_dist - 1)});
      // Positions inside the match are entered too, so later matches can start there. This waits
      // until the search is over, so that `pos` cannot find itself.
      for (int i = 0; i < best_len; ++i) insert(pos + i);
      pos += best_len;
    } else {
      symbols.push_back({bytes[pos], 0});
      insert(pos);
      ++pos;
    }
    // The hash tables are kept, so matches in the next block may reach back into this one.
    if (symbols.size() == kBlockSymbols) {
      SendBlock(bits, symbols);
      symbols.clear();
    }
  }
  if (!symbols.empty()) SendBlock(bits, symbols);
  bits.Flush();
  return out;
}

bool AppendLhaMember(std::string* archive, const LhaMember& member) {
  if (member.name_cp932.empty() || member.name_cp932.size() > kLhaMaxNameBytes ||
      member.data.size() >= 0xFFFFFFFFull)
    return false;
  std::string packed;
  const char* method = "-lh0-";
  if (member.allow_compression && !member.data.empty()) {
    packed = CompressLh5(member.data);
    if (packed.size() < member.data.size()) {
      method = "-lh5-";
    } else {
      packed.clear();
    }
  }
  // Data that is not empty never packs to nothing, so an empty `packed` means stored.
  const bool stored = packed.empty();
  const std::string_view body = stored ? member.data : std::string_view(packed);
  auto put32 = [](std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  std::string header;
  header.append(method, 5);
  put32(header, static_cast<std::uint32_t>(body.size()));
  put32(header, static_cast<std::uint32_t>(member.data.size()));
  put32(header, member.dos_time);
  header.push_back(0x20);  // archive attribute
  header.push_back(0);     // header level 0
  header.push_back(static_cast<char>(member.name_cp932.size()));
  header += member.name_cp932;
  const std::uint16_t crc = LhaCrc16(member.data);
  header.push_back(static_cast<char>(crc & 0xFF));
  header.push_back(static_cast<char>(crc >> 8));
  // The size and sum bytes precede the header and are not counted in it. With 22 fixed bytes and a
  // name of 233 the size is 255, the most one byte holds.
  unsigned sum = 0;
  for (unsigned char c : header) sum += c;
  archive->push_back(static_cast<char>(header.size()));
  archive->push_back(static_cast<char>(sum & 0xFF));
  *archive += header;
  archive->append(body.data(), body.size());
  return true;
}

}  // namespace fileio
