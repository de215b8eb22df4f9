#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace slicefall {

// Collection helpers: uniform random picks, remove-and-return and map lookups. "Default" is the
// value-initialised element (nullptr for pointers, 0 for numbers). Picks draw from the random
// source given, the engine's of the caller.
class LinqExtensions {
  public:
    // A lazy run of distinct random picks. Each enumeration copies the source when begin() is
    // called and picks afresh, so the source is read at enumeration time, not at creation. An
    // lvalue source is borrowed and must outlive the enumeration; a temporary one is kept inside.
    template <class Stored>
    class RandomPicks {
        using Source = std::remove_pointer_t<Stored>;

      public:
        using value_type = std::ranges::range_value_t<Source>;

        class Iterator {
          public:
            using value_type = RandomPicks::value_type;
            using difference_type = std::ptrdiff_t;
            using iterator_concept = std::input_iterator_tag;

            Iterator() = default;

            const value_type& operator*() const { return _state->list[_state->index]; }
            const value_type* operator->() const { return &**this; }
            Iterator& operator++() {
                // The handed-out position leaves the list only once the next element is asked for.
                _state->list.erase(_state->list.begin() +
                                   static_cast<std::ptrdiff_t>(_state->index));
                --_state->remaining;
                _state->Pick();
                return *this;
            }
            void operator++(int) { ++*this; }
            friend bool operator==(const Iterator& it, std::default_sentinel_t) {
                return it._state == nullptr || it._state->remaining <= 0;
            }

          private:
            friend class RandomPicks;

            struct State {
                Random* random = nullptr;
                std::vector<value_type> list;
                std::ptrdiff_t remaining = 0;
                std::size_t index = 0;

                void Pick() {
                    if (remaining > 0) {
                        index = static_cast<std::size_t>(
                            random->Range(0, static_cast<std::int32_t>(list.size())));
                    }
                }
            };

            explicit Iterator(std::shared_ptr<State> state) : _state(std::move(state)) {}

            // Shared so copies of an input iterator walk the same picks.
            std::shared_ptr<State> _state;
        };

        RandomPicks(Random& random, Stored source, std::ptrdiff_t count)
            : _random(&random), _source(std::move(source)), _count(count) {}

        // Throws std::logic_error when the source holds fewer than count elements.
        Iterator begin() const {
            auto state = std::make_shared<typename Iterator::State>();
            state->random = _random;
            if (_count > 0) {
                state->list = ToList(SourceRef());
                if (static_cast<std::ptrdiff_t>(state->list.size()) < _count) {
                    throw std::logic_error("the sequence holds fewer elements than requested");
                }
                state->remaining = _count;
                state->Pick();
            }
            return Iterator(std::move(state));
        }
        std::default_sentinel_t end() const { return {}; }

      private:
        Source& SourceRef() const {
            if constexpr (std::is_pointer_v<Stored>) {
                return *_source;
            } else {
                return _source;
            }
        }

        Random* _random;
        // Mutable so that sources iterable only when non-const (filtered views) still work.
        mutable Stored _source;
        std::ptrdiff_t _count;
    };

    // Throws std::out_of_range on an empty sequence (index is then 0).
    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> GetRandom(Random& random, R&& enumerable, int& index) {
        const auto list = ToList(enumerable);
        index = random.Range(0, static_cast<std::int32_t>(list.size()));
        return list.at(static_cast<std::size_t>(index));
    }

    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> GetRandom(Random& random, R&& enumerable) {
        int index = 0;
        return GetRandom(random, std::forward<R>(enumerable), index);
    }

    // count distinct positions, picked without replacement; count <= 0 yields nothing. A plain
    // non-const int variable binds to the index form above, so pass counts as values or consts.
    template <std::ranges::input_range R, std::integral Count>
    static auto GetRandom(Random& random, R&& enumerable, Count count) {
        const auto wanted = static_cast<std::ptrdiff_t>(count);
        if constexpr (std::is_lvalue_reference_v<R>) {
            return RandomPicks<std::remove_reference_t<R>*>(random, &enumerable, wanted);
        } else {
            return RandomPicks<std::remove_cvref_t<R>>(random, std::move(enumerable), wanted);
        }
    }

    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> GetRandomOrDefault(Random& random, R&& enumerable) {
        const auto list = ToList(enumerable);
        if (list.empty()) {
            return {};
        }
        return list[static_cast<std::size_t>(
            random.Range(0, static_cast<std::int32_t>(list.size())))];
    }

    // Default, with the list untouched, when index is outside the list.
    template <class T, class A>
    static T GetAndRemove(std::vector<T, A>& list, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
            return T{};
        }
        const auto at = list.begin() + index;
        T item = std::move(*at);
        list.erase(at);
        return item;
    }

    // Removes the first element equal to item. An int argument always means a position, so a
    // list of int can only be emptied by position.
    template <class T, class A, class Item>
    requires(!std::same_as<std::remove_cvref_t<Item>, int>) &&
        std::equality_comparable_with<const T&, const Item&> static T
        GetAndRemove(std::vector<T, A>& list, const Item& item) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] == item) {
                return GetAndRemove(list, static_cast<int>(i));
            }
        }
        return T{};
    }

    template <class Map>
    static void AddOrUpdate(Map& dict, const typename Map::key_type& key,
                            const typename Map::mapped_type& val) {
        dict.insert_or_assign(key, val);
    }

    template <class Map>
    static typename Map::mapped_type GetOrDefault(const Map& dict,
                                                  const typename Map::key_type& key) {
        const auto found = dict.find(key);
        if (found == dict.end()) {
            return typename Map::mapped_type{};
        }
        return found->second;
    }

  private:
    template <class R>
    static std::vector<std::ranges::range_value_t<R>> ToList(R& source) {
        std::vector<std::ranges::range_value_t<R>> list;
        if constexpr (std::ranges::sized_range<R>) {
            list.reserve(static_cast<std::size_t>(std::ranges::size(source)));
        }
        for (auto&& element : source) {
            list.push_back(element);
        }
        return list;
    }
};

}  // namespace slicefall
