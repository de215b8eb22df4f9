#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace slicefall {

class Behaviour;

// Which class a behaviour is, as a small number, and per engine the answers to "is a behaviour
// of class A also a B?": each pair is asked of dynamic_cast once and then read from a table, so
// the lookups the frame makes by type cost a table read and no walk of the class hierarchy.
class BehaviourTypes {
  public:
    // One number per class, the same in every engine and thread.
    template <class T>
    static std::uint32_t IdOf() {
        static const std::uint32_t id = NextId();
        return id;
    }

    // Whether `behaviour`, made as the class numbered `typeId`, is a T.
    template <class T>
    bool Is(const Behaviour& behaviour, std::uint32_t typeId) {
        const std::uint32_t query = IdOf<T>();
        if (query >= _answers.size()) {
            _answers.resize(query + 1);
        }
        std::vector<Answer>& row = _answers[query];
        if (typeId >= row.size()) {
            row.resize(typeId + 1, Answer::Unknown);
        }
        Answer& answer = row[typeId];
        if (answer == Answer::Unknown) {
            answer = dynamic_cast<const T*>(&behaviour) != nullptr ? Answer::Yes : Answer::No;
        }
        return answer == Answer::Yes;
    }

    // `behaviour` as a T, or null.
    template <class T>
    T* As(Behaviour& behaviour, std::uint32_t typeId) {
        if (!Is<T>(behaviour, typeId)) {
            return nullptr;
        }
        if constexpr (requires(Behaviour * base) { static_cast<T*>(base); }) {
            return static_cast<T*>(&behaviour);
        } else {
            // An interface beside Behaviour: a cross cast only dynamic_cast can make, once per
            // class. Within one complete object of a class the interface always sits at the same
            // distance from the Behaviour part, so the distance serves every later object.
            const std::uint32_t query = IdOf<T>();
            if (query >= _offsets.size()) {
                _offsets.resize(query + 1);
            }
            std::vector<std::ptrdiff_t>& row = _offsets[query];
            if (typeId >= row.size()) {
                row.resize(typeId + 1, kNoOffset);
            }
            std::ptrdiff_t& offset = row[typeId];
            if (offset == kNoOffset) {
                T* cast = dynamic_cast<T*>(&behaviour);
                offset = reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(&behaviour);
                return cast;
            }
            return reinterpret_cast<T*>(reinterpret_cast<char*>(&behaviour) + offset);
        }
    }

  private:
    enum class Answer : std::uint8_t { Unknown, Yes, No };
    static std::uint32_t NextId();

    std::vector<std::vector<Answer>> _answers;  // [asked class][made class]
    static constexpr std::ptrdiff_t kNoOffset = PTRDIFF_MIN;
    // Cross casts: [asked class][made class] = bytes from the Behaviour to the interface.
    std::vector<std::vector<std::ptrdiff_t>> _offsets;
};

}  // namespace slicefall
