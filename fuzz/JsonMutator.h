/*
 * Changes fuzz inputs as JSON trees: the entry point at the end builds a mutator from the fuzzer's
 * seed and hands it the buffer. Mutate parses the bytes, indexes the tree into lists of nodes,
 * strings and keys, makes one to three random edits and writes the text back over the buffer.
 * Those lists supply both the places to edit and material for new values, and the node list points
 * into the tree, so an edit must be followed by a fresh index. Input that does not parse, nests
 * too deep or grows past the limit goes to libFuzzer's byte mutator instead.
 */
#pragma once
// A libFuzzer mutator that knows JSON: most changes parse the input, change one node of the
// document (a number to an extreme, a list entry copied or dropped, an object nested in itself,
// a value of another type) and write it back, so that the loaders get past their parser and meet
// well-formed files with bad data. Some changes stay byte-level, for the parsers themselves.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzz {

class JsonMutator {
public:
    explicit JsonMutator(unsigned seed) : _rng(seed) {}

    std::size_t Mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize) {
        _maxSize = maxSize;
        if (Chance(5)) return LLVMFuzzerMutate(data, size, maxSize);
        // Writing JSON recurses once per level: a very deep input stays with the byte-level changes.
        const nlohmann::json::parser_callback_t shallow =
            [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            // Throwing ends the parse at once; returning false would only drop this value and
            // carry on.
            if (depth > 2000) throw std::length_error("deep");
            return true;
        };
        nlohmann::json doc;
        try {
            // With the last argument false a syntax error yields a discarded value, not an
            // exception, so the catch below is for the depth limit alone.
            doc = nlohmann::json::parse(data, data + size, shallow, false);
        } catch (const std::length_error&) {
            return LLVMFuzzerMutate(data, size, maxSize);
        }
        if (doc.is_discarded()) return LLVMFuzzerMutate(data, size, maxSize);
        Collect(doc);
        const int edits = 1 + Below(3);
        for (int i = 0; i < edits; ++i) {
            // The list holds at least the root, so the index is valid even for a document that is
            // a single number.
            Edit(*_nodes[Below(_nodes.size())], doc);
            Collect(doc);  // an edit may have freed nodes
        }
        // Edits can cut a string inside a UTF-8 sequence or repeat a lone lead byte; the replace
        // handler writes a substitute character where the default one would throw.
        const std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // The buffer has not been written yet, so the byte mutator still gets the original input.
        if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
        std::memcpy(data, text.data(), text.size());
        return text.size();
    }

private:
    bool Chance(int oneIn) { return Below(static_cast<std::size_t>(oneIn)) == 0; }
    // Uniform in 0 to n - 1. Zero is caught first because n - 1 would wrap to the largest size_t;
    // the 0 returned then is no valid index, so callers that index must rule out an empty list.
    std::size_t Below(std::size_t n) { return n ? std::uniform_int_distribution<std::size_t>(0, n - 1)(_rng) : 0; }

    void Collect(nlohmann::json& doc) {
        _nodes.clear();
        _strings.clear();
        _keys.clear();
        Walk(doc);
    }
    void Walk(nlohmann::json& j) {
        // Parents come before their children. The pointer holds only until the tree changes.
        _nodes.push_back(&j);
        if (j.is_string()) _strings.push_back(j.get<std::string>());
        if (j.is_object())
            for (auto it = j.begin(); it != j.end(); ++it) {
                _keys.push_back(it.key());
                Walk(it.value());
            }
        if (j.is_array())
            for (auto& e : j) Walk(e);
    }

    nlohmann::json ExtremeNumber(const nlohmann::json& was) {
        static const double edges[] = {0.0,  -0.0,     1.0, -1.0,   0.5,     1e-30, -1e-30, 1e-45, 1e6,
                                       -1e6, 999999.9, 1e7, 3.4e38, -3.4e38, 1e39,  1e308,  -1e308};
        // The entry one past the 32-bit maximum is widened before the addition, which would
        // overflow in 32 bits.
        static const std::int64_t ints[] = {0,
                                            1,
                                            -1,
                                            2,
                                            255,
                                            256,
                                            1000,
                                            1001,
                                            10000,
                                            65536,
                                            1000000,
                                            1000001,
                                            std::numeric_limits<std::int32_t>::max(),
                                            std::numeric_limits<std::int32_t>::min(),
                                            std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1,
                                            std::numeric_limits<std::int64_t>::max(),
                                            std::numeric_limits<std::int64_t>::min()};
        switch (Below(4)) {
            case 0: return edges[Below(std::size(edges))];
            case 1: return ints[Below(std::size(ints))];
            case 2: return std::numeric_limits<std::uint64_t>::max();
            default: {
                static const double factors[] = {-1.0, 0.5, 2.0, 10.0, 1000.0, 1e-3};
                const double v = was.is_number() ? was.get<double>() : 1.0;
                if (was.is_number_integer()) {
                    // An integer uses only the first three factors, and the clamp keeps the
                    // product inside int64 so that the cast below is defined. The last step shifts
                    // it by -1, 0 or 1: 1000 halved gives 499, 500 or 501.
                    const double scaled = std::clamp(v * factors[Below(3)], -9e18, 9e18);
                    return static_cast<std::int64_t>(scaled) + static_cast<std::int64_t>(Below(3)) - 1;
                }
                // A large value can become infinite here, which the JSON writer puts out as null.
                return v * factors[Below(std::size(factors))];
            }
        }
    }

    nlohmann::json OtherValue(const nlohmann::json& doc) {
        switch (Below(8)) {
            case 0: return nullptr;
            case 1: return nlohmann::json::array();
            case 2: return nlohmann::json::object();
            case 3: return Chance(2);
            case 4: return _strings.empty() ? std::string() : _strings[Below(_strings.size())];
            case 5: return std::string(Chance(2) ? "" : "$");
            case 6: return ExtremeNumber(nullptr);
            default: {
                const nlohmann::json* n = Pick(doc);
                return n ? *n : nlohmann::json();
            }
        }
    }

    // A node of the document small enough to copy.
    const nlohmann::json* Pick(const nlohmann::json&) {
        for (int tries = 0; tries < 8; ++tries) {
            // size() counts direct members, and a string or number as 1, so the limit is on
            // breadth, not on the whole subtree. Eight misses give null, which callers must
            // handle.
            const nlohmann::json* n = _nodes[Below(_nodes.size())];
            if (n->size() < 64) return n;
        }
        return nullptr;
    }

    void Edit(nlohmann::json& node, const nlohmann::json& doc) {
        // A null node matches none of the branches below, so this replacement is the one way it
        // changes.
        if (Chance(6)) {
            node = OtherValue(doc);
            return;
        }
        if (node.is_number()) {
            node = ExtremeNumber(node);
        } else if (node.is_boolean()) {
            node = !node.get<bool>();
        } else if (node.is_string()) {
            const std::string s = node.get<std::string>();
            switch (Below(4)) {
                // No empty check is needed: this node is itself a string, so the latest index
                // holds at least one.
                case 0: node = _strings[Below(_strings.size())]; break;
                case 1: node = s.substr(0, Below(s.size() + 1)); break;
                case 2: node = s + "/" + _strings[Below(_strings.size())]; break;
                default: node = std::string(1 + Below(300), s.empty() ? 'x' : s[0]); break;
            }
        } else if (node.is_array()) {
            // An empty array has to grow, since the other two branches pick an existing entry.
            if (node.empty() || Chance(6)) {
                const nlohmann::json* n = Pick(doc);
                nlohmann::json copy = n ? *n : nlohmann::json(0);  // n may lie inside node
                node.push_back(std::move(copy));
            } else if (Chance(2)) {
                node.erase(node.begin() + static_cast<std::ptrdiff_t>(Below(node.size())));
            } else {
                // Copies of an entry: a second component of one type, a long list.
                const nlohmann::json e = node[Below(node.size())];
                // The added 1 stands for the comma: with a limit of 4096 and an entry of 7
                // characters, room is 4096 / 8 = 512.
                const std::size_t room = _maxSize / (e.dump().size() + 1);  // beyond it the text is thrown away
                // Seven times in eight this is a single copy, otherwise 200 to 12199 cut down to
                // room, but at least one.
                const std::size_t copies = std::min(Chance(8) ? 200 + Below(12000) : 1, std::max<std::size_t>(room, 1));
                for (std::size_t i = 0; i < copies && node.size() < 20000; ++i)
                    node.insert(node.begin() + static_cast<std::ptrdiff_t>(Below(node.size() + 1)), e);
            }
        } else if (node.is_object()) {
            if (!node.empty() && Chance(2)) {
                auto it = node.begin();
                // Object iterators can't be moved with +, unlike the array ones above.
                std::advance(it, static_cast<std::ptrdiff_t>(Below(node.size())));
                node.erase(it);
            } else if (Chance(3) && node.size() < 64) {
                // The object inside itself, over and over: deep nesting. Each level keeps the
                // object's plain members only, so the file grows by the depth, not its square.
                nlohmann::json shell = nlohmann::json::object();
                for (auto it = node.begin(); it != node.end(); ++it)
                    if (it.value().is_primitive()) shell[it.key()] = it.value();
                nlohmann::json inner = node;
                const std::size_t depth = Chance(3) ? 60 + Below(10) : 1 + Below(400);
                const std::string key =
                    _keys.empty() ? std::string("children") : (Chance(2) ? "children" : _keys[Below(_keys.size())]);
                // Built from the inside out, with the full object innermost. For {"a":1}, key
                // "children" and depth 2 the result is
                // {"a":1,"children":[{"a":1,"children":[{"a":1}]}]}. Each round adds two JSON
                // levels, an object and an array, and replaces a plain member of the same name.
                for (std::size_t i = 0; i < depth; ++i) {
                    nlohmann::json outer = shell;
                    outer[key] = nlohmann::json::array({std::move(inner)});
                    inner = std::move(outer);
                }
                node = std::move(inner);
            } else {
                // The key may come from any object in the document, so this either overwrites a
                // member or adds one that belongs elsewhere.
                const std::string key = _keys.empty() ? std::string("x") : _keys[Below(_keys.size())];
                node[key] = OtherValue(doc);
            }
        }
    }

    std::mt19937 _rng;
    // Set at the start of Mutate; bounds how many list copies are worth making.
    std::size_t _maxSize = 0;
    // Valid only between a Collect and the next edit.
    std::vector<nlohmann::json*> _nodes;
    // Copies, not pointers, so they outlive the nodes they came from.
    std::vector<std::string> _strings;
    std::vector<std::string> _keys;
};

}  // namespace fuzz

// Each harness that includes this header mutates through it.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    // A fresh mutator for each call carries nothing over, so its own choices depend on the seed
    // and the input alone.
    fuzz::JsonMutator m(seed);
    return m.Mutate(data, size, maxSize);
}
