#pragma once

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
            // An interface beside Behaviour: a cross cast only dynamic_cast can make.
            return dynamic_cast<T*>(&behaviour);
        }
    }

  private:
    enum class Answer : std::uint8_t { Unknown, Yes, No };
    static std::uint32_t NextId();

    std::vector<std::vector<Answer>> _answers;  // [asked class][made class]
};

}  // namespace slicefall
