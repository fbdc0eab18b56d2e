#pragma once

// The value tree that documents, presets and chord records are made of: null, bool, 64-bit
// integer, real, text, Vec2, list, and a dictionary with text keys that keeps insertion order.
// Values are plain data: copying a Value copies the whole tree.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/vec2.h"

namespace tavrin {

class Value;

// What a value read from a file may hold at most: nesting (documents are five levels deep, a
// preset three) and keys over all its dictionaries (a large settings document holds a few
// thousand). Past either, the reader refuses the file with a clear error.
constexpr int PARSED_MAX_DEPTH = 64;
constexpr size_t PARSED_MAX_KEYS = size_t{1} << 20;

// Dictionary with text keys in insertion order. Small ones (every dictionary of a document)
// are scanned; past INDEX_FROM keys a hash index of positions makes a lookup cost the same at
// any size. Keys must not be changed through the iterators.
class Dict {
 public:
  using Entry = std::pair<std::string, Value>;

  Dict() = default;
  Dict(std::initializer_list<Entry> entries);

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  bool contains(std::string_view key) const { return find(key) != nullptr; }

  // nullptr when the key is absent.
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  // The value under key, or a shared null when absent.
  const Value& get(std::string_view key) const;
  // Replaces the value in place (the key keeps its position) or appends a new key.
  void set(std::string_view key, Value value);
  // The value under key, appended as null when absent.
  Value& operator[](std::string_view key);
  bool erase(std::string_view key);
  void clear() {
    entries_.clear();
    index_.clear();
  }

  std::vector<std::string> keys() const;
  // Position of key in insertion order, or -1.
  int index_of(std::string_view key) const;

  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  const Entry& at(size_t i) const { return entries_[i]; }
  Entry& at(size_t i) { return entries_[i]; }

  bool operator==(const Dict& other) const;

  static constexpr size_t INDEX_FROM = 16;

 private:
  // Position of key, or entries_.size().
  size_t position(std::string_view key) const;
  void append(std::string_view key, Value value);
  void rebuild_index();
  void index_last();

  std::vector<Entry> entries_;
  // Open addressing: each slot holds a position + 1, or 0; twice as many slots as keys at least.
  std::vector<uint32_t> index_;
};

using List = std::vector<Value>;

class Value {
 public:
  enum class Type { Null, Bool, Int, Real, Text, Vec2, List, Dict };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(static_cast<int64_t>(i)) {}
  Value(long i) : v_(static_cast<int64_t>(i)) {}
  Value(long long i) : v_(static_cast<int64_t>(i)) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(Vec2 p) : v_(p) {}
  Value(List l) : v_(std::move(l)) {}
  Value(Dict d) : v_(std::move(d)) {}

  Type type() const { return static_cast<Type>(v_.index()); }
  bool is_null() const { return type() == Type::Null; }
  bool is_bool() const { return type() == Type::Bool; }
  bool is_int() const { return type() == Type::Int; }
  bool is_real() const { return type() == Type::Real; }
  bool is_number() const { return is_int() || is_real(); }
  bool is_text() const { return type() == Type::Text; }
  bool is_vec2() const { return type() == Type::Vec2; }
  bool is_list() const { return type() == Type::List; }
  bool is_dict() const { return type() == Type::Dict; }

  // Typed access; the wrong type gives the fallback instead of failing.
  bool as_bool(bool fallback = false) const;
  // Integers as they are; reals truncated toward zero.
  int64_t as_int(int64_t fallback = 0) const;
  // Integers and reals alike.
  double as_number(double fallback = 0.0) const;
  const std::string& as_text() const;  // empty text when not a text
  Vec2 as_vec2(Vec2 fallback = {}) const;

  // Container access. The mutable forms turn a value of another type into an empty container.
  const List& as_list() const;
  const Dict& as_dict() const;
  List& list();
  Dict& dict();

  // Dictionary shorthand: v["settings"]["tunning"]. The const form gives null when absent; the
  // mutable form is for writes: it adds the key as null, and makes the value a dictionary first.
  const Value& operator[](std::string_view key) const;
  Value& operator[](std::string_view key);
  // Reads that leave the value as it is, whether it is const or not at the call: nullptr when
  // this is not a dictionary or lacks the key.
  const Value* find(std::string_view key) const;
  // The value at a path of dictionary keys, doc.get({"settings", "tunning", "s1"}); null as soon
  // as a key is absent or a step is not a dictionary.
  const Value& get(std::initializer_list<std::string_view> path) const;
  const Value& operator[](size_t index) const;
  size_t size() const;  // elements of a list or dictionary, else 0

  // Deep equality; an integer never equals a real.
  bool operator==(const Value& other) const { return v_ == other.v_; }

  static const Value& null_value();

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, Vec2, List, Dict> v_;
};

}  // namespace tavrin
