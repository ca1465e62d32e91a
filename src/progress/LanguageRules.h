#pragma once
// The language rules of the data validator (run at every scene load and by `tomblight --check`):
// every text a scene shows exists in English and in Spanish.
//   - A label or object in one of a LanguageManager's English lists has a twin beside it (the
//     same name with Es or Sp for En) in the matching Spanish list, and the other way round;
//     labels of these lists are not empty.
//   - A Dialogue has sentences in both languages or in neither, none of them empty.
//   - A label that shows words outside every language list (in a scene) is an error too.
namespace tl {

/// Name under which the rules are added to the ValidationRules.
inline constexpr const char* kLanguageRule = "progress.languages";

/// Adds the rules to ValidationRules; idempotent.
void registerLanguageRules();

}  // namespace tl
