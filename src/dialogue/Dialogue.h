#pragma once
// The text of one dialogue zone, beside its DialogueTrigger: the sentences shown one after
// another, in English and in Spanish. Plain data; it never steps.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace tl {

class Dialogue : public Component {
public:

    std::vector<std::string> sentences;    // English, in the order shown
    std::vector<std::string> sentencesEs;  // Spanish, in the order shown

    /// The sentences of the chosen language: Spanish when asked for and there are some, else English.
    const std::vector<std::string>& in(bool spanish) const {
        return spanish && !sentencesEs.empty() ? sentencesEs : sentences;
    }

    static void describe(TypeBuilder<Dialogue>& t) {
        t.field("sentences", &Dialogue::sentences).field("sentencesEs", &Dialogue::sentencesEs);
    }
};

}  // namespace tl
