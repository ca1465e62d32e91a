// Operations and fields by name, with arguments converted or refused.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Binding.h"
#include "platform/core/Log.h"

namespace tl::test {
namespace {

// Reaches components through names instead of C++ members: Recorder::describe() lists the
// operations and fields, Registry::call() finds an operation and converts its argument, and a
// Binding adds the target object and component name. A refused call returns false and logs one
// message, which the first test collects with its own log sink.
TEST(Registry, CallsOperationsByNameWithConvertedArguments) {
    TL_REGISTER(Recorder);
    Journal j;
    World w;
    Recorder& r = recorded(w, j, "r");
    std::vector<std::string> errors;
    // The sink writes into the local errors vector, so the old one has to be put back before this
    // test returns.
    auto old = setLogSink([&](LogLevel, std::string_view m) { errors.emplace_back(m); });

    // Whole values convert to int, so 1.0f and true both arrive as 1, while 0.5f would lose its
    // fraction and is refused like text. The logged text ends in "r" because the label is empty
    // and the object's name stands in.
    struct Case {
        std::string op;
        Arg arg;
        bool ok;
        std::string logged;
    } cases[] = {
        {"Ping", {}, true, "Ping r"},
        {"PingWith", 3, true, "Ping 3 r"},
        {"PingWith", 1.0f, true, "Ping 1 r"},
        {"PingWith", true, true, "Ping 1 r"},
        {"PingWith", 0.5f, false, ""},
        {"PingWith", std::string("x"), false, ""},
        {"Missing", {}, false, ""},
    };
    for (auto& c : cases) {
        j.lines.clear();
        errors.clear();
        EXPECT_EQ(Registry::call(r, c.op, c.arg), c.ok) << c.op;
        if (c.ok) EXPECT_EQ(j.lines, std::vector<std::string>{c.logged});
        else EXPECT_EQ(errors.size(), 1u) << c.op << " should say why it failed";
    }
    setLogSink(old);
}

TEST(Registry, BindingsCallTheNamedComponentOnTheTarget) {
    TL_REGISTER(Recorder);
    Journal j;
    World w;
    Recorder& r = recorded(w, j, "r");
    j.lines.clear();
    // The final flag selects the stored argument: fixed sends its own 1 and ignores the 7, passed
    // hands the 7 on.
    Binding fixed{&r.gameObject(), "Recorder", "PingWith", Arg{1}, true};
    Binding passed{&r.gameObject(), "Recorder", "PingWith", {}, false};
    fixed.call(Arg{7});
    passed.call(Arg{7});
    EXPECT_EQ(j.lines, (std::vector<std::string>{"Ping 1 r", "Ping 7 r"}));
}

TEST(Registry, FieldsAreReachableByName) {
    TL_REGISTER(Recorder);
    const TypeInfo* t = Registry::instance().find("Recorder");
    ASSERT_NE(t, nullptr);
    const FieldInfo* f = t->field("label");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type->kind(), FieldKind::String);
    EXPECT_EQ(t->field("other")->type->kind(), FieldKind::Object);
    // An unknown field name gives nullptr, so callers must test the result before using it.
    EXPECT_EQ(t->field("nothing"), nullptr);
}

}  // namespace
}  // namespace tl::test
