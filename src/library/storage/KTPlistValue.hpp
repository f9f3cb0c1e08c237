#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// The property-list tree: every saved object of the system is a KTPlistDictionary of these values.
// Values have value semantics and are mutable in place through the accessors that answer pointers.
//
// The dictionaries and arrays inside a value are shared, copy-on-write nodes: copying a value
// copies no tree, and the mutable accessors give a node of its own to a value that shares one
// before answering. So the undo history's snapshots of a plan share every subtree that did not
// change between them. A pointer from a mutable accessor stays the value's own only until the value
// is copied: copy after changing, not while.
//
// Threads: a value that no thread changes (a snapshot kept as const) may be read on one thread
// while another copies, changes or drops values that share its nodes. The node counts are atomic,
// and a node is changed in place only by its one and only holder.

class KTPlistValue;

using KTPlistArray = std::vector<KTPlistValue>;
using KTPlistDate = std::chrono::system_clock::time_point;
using KTPlistData = std::vector<std::uint8_t>;

// A dictionary that keeps its keys in insertion order. Replacing a value keeps the key's place.
// Small dictionaries (almost all of a plan's) are searched linearly; large ones keep a hash index.
//
// A dictionary may be written afresh over an earlier one (`matching`): while every key and value
// set is the earlier one's next, in order, it holds nothing of its own, and a value made of it
// when it ends up the same is the earlier node itself. So writing out an object that did not
// change allocates nothing and shares what the undo history already holds. Anything else done to
// such a dictionary first gives it the entries matched so far, and from then on it is ordinary.
class KTPlistDictionary {
public:
    struct Entry;

    KTPlistDictionary();
    // An empty dictionary to be written over `previous`; a plain empty one when `previous` holds
    // no dictionary.
    static KTPlistDictionary matching(const KTPlistValue& previous);
    KTPlistDictionary(const KTPlistDictionary& other);
    KTPlistDictionary(KTPlistDictionary&& other) noexcept;
    KTPlistDictionary& operator=(const KTPlistDictionary& other);
    KTPlistDictionary& operator=(KTPlistDictionary&& other) noexcept;
    ~KTPlistDictionary();

    std::size_t size() const;
    bool empty() const;

    const KTPlistValue* find(std::string_view key) const;
    KTPlistValue* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // Puts the value under the key, replacing any earlier value (which keeps its position).
    void set(std::string_view key, KTPlistValue value);
    // Removes the key; answers whether it was present.
    bool remove(std::string_view key);
    void clear();
    void reserve(std::size_t capacity);

    // Typed look-ups: nullptr when the key is absent or holds another kind of value.
    const KTPlistDictionary* dictionary(std::string_view key) const;
    KTPlistDictionary* dictionary(std::string_view key);
    const KTPlistArray* array(std::string_view key) const;
    KTPlistArray* array(std::string_view key);
    const std::string* string(std::string_view key) const;

    const std::vector<Entry>& entries() const
    {
        settle();
        return entries_;
    }
    // The value of the entry at a position (below size()), to change in place.
    KTPlistValue& valueAtIndex(std::size_t index);
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

    // Equal when both hold the same keys with equal values, whatever their order.
    bool operator==(const KTPlistDictionary& other) const;
    // The same keys in the same order with identical values: both write the same file.
    bool identicalTo(const KTPlistDictionary& other) const;

private:
    // Saved items have up to about forty keys: a linear search over them is quicker than keeping
    // a hash index for every item.
    static constexpr std::size_t kIndexThreshold = 64;
    std::ptrdiff_t indexOf(std::string_view key) const;
    void rebuildIndex() const;
    // Ends the matching: the entries matched so far become the dictionary's own.
    void settle() const
    {
        if (matching_)
            settleMatching();
    }
    void settleMatching() const;
    friend class KTPlistValue;

    // Mutable only for settling, which changes nothing that can be seen.
    mutable std::vector<Entry> entries_;
    mutable std::unique_ptr<std::unordered_map<std::string, std::size_t>> index_;
    // While matching: the earlier dictionary, how many of its entries were set again, and the
    // capacity asked for meanwhile.
    mutable std::shared_ptr<KTPlistDictionary> matching_;
    mutable std::size_t matched_ = 0;
    mutable std::size_t capacity_ = 0;
};

class KTPlistValue {
public:
    enum class Kind { Dictionary, Array, String, Integer, Real, Boolean, Date, Data };

    KTPlistValue() : storage_(std::string()) {}
    KTPlistValue(KTPlistDictionary value);
    KTPlistValue(KTPlistArray value);
    KTPlistValue(std::string value) : storage_(std::move(value)) {}
    KTPlistValue(std::string_view value) : storage_(std::string(value)) {}
    KTPlistValue(const char* value) : storage_(std::string(value ? value : "")) {}
    KTPlistValue(bool value) : storage_(value) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    KTPlistValue(T value) : storage_(static_cast<std::int64_t>(value)) {}
    KTPlistValue(double value) : storage_(value) {}
    // A single-precision real is stored as the double it widens to (0.23f reads back as
    // 0.23000000417232513); this is how plan values are written.
    KTPlistValue(float value) : storage_(static_cast<double>(value)) {}
    KTPlistValue(KTPlistDate value) : storage_(value) {}
    KTPlistValue(KTPlistData value) : storage_(std::move(value)) {}

    Kind kind() const { return static_cast<Kind>(storage_.index()); }
    bool isNumber() const;

    const KTPlistDictionary* asDictionary() const;
    KTPlistDictionary* asDictionary();
    const KTPlistArray* asArray() const;
    KTPlistArray* asArray();
    const std::string* asString() const { return std::get_if<std::string>(&storage_); }
    const std::int64_t* asInteger() const { return std::get_if<std::int64_t>(&storage_); }
    const double* asReal() const { return std::get_if<double>(&storage_); }
    const bool* asBoolean() const { return std::get_if<bool>(&storage_); }
    const KTPlistDate* asDate() const { return std::get_if<KTPlistDate>(&storage_); }
    const KTPlistData* asData() const { return std::get_if<KTPlistData>(&storage_); }

    // A number (integer, real or boolean) converted to the asked kind; a real read as an integer is
    // truncated toward zero (saturating at the integer's limits, NaN giving 0). Not a number: none.
    bool numberAsDouble(double& out) const;
    bool numberAsInteger(std::int64_t& out) const;

    // Equal trees; two values sharing a node are equal without a look inside.
    bool operator==(const KTPlistValue& other) const;
    // Both hold the very same dictionary or array node.
    bool sharesNodeWith(const KTPlistValue& other) const;
    // The same tree with dictionaries in the same order and reals with the same bits (0 and -0
    // differ, not-a-number equals itself): both write the same file.
    bool identicalTo(const KTPlistValue& other) const;

private:
    friend class KTPlistDictionary;
    using DictionaryNode = std::shared_ptr<KTPlistDictionary>;
    using ArrayNode = std::shared_ptr<KTPlistArray>;
    static DictionaryNode nodeOf(KTPlistDictionary&& value);
    // The order of the alternatives is the order of Kind.
    std::variant<DictionaryNode, ArrayNode, std::string, std::int64_t, double, bool, KTPlistDate, KTPlistData> storage_;
};

struct KTPlistDictionary::Entry {
    std::string key;
    KTPlistValue value;
    bool operator==(const Entry& other) const = default;
};

inline std::size_t KTPlistDictionary::size() const { return matching_ ? matched_ : entries_.size(); }
inline bool KTPlistDictionary::empty() const { return size() == 0; }
