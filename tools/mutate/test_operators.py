# Tests of the mutation tool's operators on small C++ snippets: what mutants each makes, and
# that comments, strings, character literals and preprocessor lines are left alone.
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import equivalents  # noqa: E402
from operators import generate  # noqa: E402


def texts(source, operator):
    """The mutated lines one operator makes of a snippet, in file order."""
    return [m.text for m in generate("board/x.cpp", source, [operator])]


class OperatorTest(unittest.TestCase):
    def test_each_operator_makes_its_mutants(self):
        # (operator, snippet, the mutated lines expected in order)
        cases = [
            ("cmp-flip", "bool f(int a, int b) { return a < b; }", ["bool f(int a, int b) { return a >= b; }"]),
            ("cmp-flip", "void f() { if (a == b && c >= d) g(); }",
             ["void f() { if (a != b && c >= d) g(); }", "void f() { if (a == b && c < d) g(); }"]),
            ("cmp-boundary", "bool f() { return a > b || c <= d; }",
             ["bool f() { return a >= b || c <= d; }", "bool f() { return a > b || c < d; }"]),
            ("cmp-boundary", "bool f() { return a == b; }", []),
            # Template brackets are not comparisons; the comparison beside them is.
            ("cmp-flip", "void f() { std::vector<std::vector<int>> v; if (i < static_cast<int>(v.size())) g(); }",
             ["void f() { std::vector<std::vector<int>> v; if (i >= static_cast<int>(v.size())) g(); }"]),
            ("cmp-flip", "template <typename T> bool f(const std::function<void(T&)>& g) { return n > 0; }",
             ["template <typename T> bool f(const std::function<void(T&)>& g) { return n <= 0; }"]),
            ("off-by-one", "int f() { return g(0x0F, 0644, 7u); }",
             ["int f() { return g(0x10, 0644, 7u); }", "int f() { return g(0x0E, 0644, 7u); }",
              "int f() { return g(0x0F, 0645, 7u); }", "int f() { return g(0x0F, 0643, 7u); }",
              "int f() { return g(0x0F, 0644, 8u); }", "int f() { return g(0x0F, 0644, 6u); }"]),
            ("off-by-one", "int x = a - 0;", ["int x = a - 1;", "int x = a - (-1);"]),
            # Floating literals and the size of an array being declared stay; an index does not.
            ("off-by-one", "void f() { char line[96]; float s = 1.5f + 2e3; line[2] = 'a'; }",
             ["void f() { char line[96]; float s = 1.5f + 2e3; line[3] = 'a'; }",
              "void f() { char line[96]; float s = 1.5f + 2e3; line[1] = 'a'; }"]),
            ("plus-minus", "int f() { return -a + b - c; }",
             ["int f() { return -a - b - c; }", "int f() { return -a + b + c; }"]),
            ("plus-minus", "void f() { x += 2; y = g(-1) * -z; s = \"a\" + t; }",
             ["void f() { x -= 2; y = g(-1) * -z; s = \"a\" + t; }"]),
            ("and-or", "bool f() { return a && (b || c); }",
             ["bool f() { return a || (b || c); }", "bool f() { return a && (b && c); }"]),
            ("negate-if", "void f() { if (a && b) g(); else if (c) h(); if (int x = k(); x) m(); }",
             ["void f() { if (!(a && b)) g(); else if (c) h(); if (int x = k(); x) m(); }",
              "void f() { if (a && b) g(); else if (!(c)) h(); if (int x = k(); x) m(); }"]),
            ("drop-clamp", "void f() { y = std::max(a, b + 1) * 2; z = std::clamp(v, lo, hi); w = max(a, b); }",
             ["void f() { y = a * 2; z = std::clamp(v, lo, hi); w = max(a, b); }",
              "void f() { y = (b + 1) * 2; z = std::clamp(v, lo, hi); w = max(a, b); }",
              "void f() { y = std::max(a, b + 1) * 2; z = v; w = max(a, b); }"]),
        ]
        for operator, source, expected in cases:
            with self.subTest(operator=operator, source=source):
                self.assertEqual(texts(source, operator), expected)

    def test_only_expression_statements_in_function_bodies_are_dropped(self):
        source = "\n".join([
            "int counter = Start();",              # namespace scope: no statement to drop
            "struct CBox {",
            "    int width = 3;",                  # a member's initializer
            "    void Grow() { ++width; }",        # a member function's body
            "};",
            "void Step(CBox& box, int n) {",
            "    int local = n;",                  # a declaration
            "    CBox other(box);",                # a declaration with constructor arguments
            "    std::vector<int> list(3);",       # the same with a template type
            "    CBox& same = box;",               # a reference declared
            "    local = n + 1;",
            "    box.Grow();",
            "    --local;",
            "    *out = local;",
            "    if (n > 0) Tell(n);",
            "    for (int i = 0; i < n; ++i)",
            "        Tell(i);",
            "    Tell(n,",                         # a call over two lines
            "         local);",
            "    Each([&](int k) { Tell(k); });",
            "    switch (n) {",
            "        case 1: Tell(1); break;",
            "    }",
            "    return;",
            "}",
        ])
        dropped = [(m.line, m.text) for m in generate("board/x.cpp", source, ["drop-statement"])]
        self.assertEqual(dropped, [
            (4, "void Grow() { /* ++width; */ }"),
            (11, "/* local = n + 1; */"),
            (12, "/* box.Grow(); */"),
            (13, "/* --local; */"),
            (14, "/* *out = local; */"),
            (15, "if (n > 0) {} /* Tell(n); */"),
            (17, "{} /* Tell(i); */"),
            (20, "/* Each([&](int k) { Tell(k); }); */"),
            (20, "Each([&](int k) { /* Tell(k); */ });"),
            (22, "case 1: /* Tell(1); */ break;"),
        ])

    def test_comments_strings_characters_and_preprocessor_lines_are_left_alone(self):
        source = "\n".join([
            "#include <vector>",
            "#define LIMIT (1 + 2 < 3)",
            "#if A == 1 && \\",
            "    B > 2",
            "#endif",
            "// if (a < b) x = a + 1;",
            "/* if (a == b)",
            "   return 1 - 2; */",
            "const char* kText = \"a < b && c == 1 - 2\";",
            "const char kLess = '<';",
            "const char* kRaw = R\"x(if (a > 1) b = c - 2;)x\";",
        ])
        self.assertEqual(generate("board/x.cpp", source), [])

    def test_a_mutant_knows_its_place_and_applies_to_its_file(self):
        source = "// The rule.\nint Rule(int a) {\n    return a >= 10;  // ten or more\n}\n"
        mutant = generate("board/rule.cpp", source, ["cmp-flip"])[0]
        self.assertEqual((mutant.line, mutant.col), (3, 14))
        self.assertEqual(mutant.describe(), "board/rule.cpp:3: cmp-flip: return a < 10;")
        self.assertEqual(mutant.apply(source), source.replace("a >= 10", "a < 10"))

    def test_a_change_over_several_lines_reads_as_one_line(self):
        source = "void f() {\n    if (a &&\n        b) g();\n}\n"
        [mutant] = generate("board/x.cpp", source, ["negate-if"])
        self.assertEqual(mutant.text, "if (!(a && b)) g();")

    def test_an_unknown_operator_is_refused(self):
        with self.assertRaises(ValueError):
            generate("board/x.cpp", "int x;", ["swap-everything"])


class EquivalentListTest(unittest.TestCase):
    def test_entries_match_by_file_operator_and_text_whatever_the_spacing(self):
        source = "void f() {\n    if (i < 8) g();\n}\n"
        mutants = generate("board/ring.cpp", source, ["cmp-boundary"])
        listed = equivalents.parse("# comment\n\nboard/ring.cpp: cmp-boundary: if (i <=  8) g(); ## the same square\n")
        self.assertEqual([m.text for m in mutants], ["if (i <= 8) g();"])
        self.assertIn(equivalents.key_of(mutants[0]), equivalents.keys(listed))
        self.assertEqual(listed[0].reason, "the same square")
        self.assertEqual(equivalents.unmatched(listed, mutants), [])
        other = generate("board/ring.cpp", source.replace("8", "9"), ["cmp-boundary"])
        self.assertEqual(equivalents.unmatched(listed, other), listed)

    def test_malformed_entries_are_errors(self):
        for line in ["board/ring.cpp: cmp-boundary: if (i <= 8) g();",          # no reason
                     "board/ring.cpp: cmp-boundary: if (i <= 8) g(); ## ",      # an empty reason
                     "board/ring.cpp: swap: if (i <= 8) g(); ## why",           # an unknown operator
                     "board/ring.cpp if (i <= 8) g(); ## why"]:                 # no operator
            with self.subTest(line=line):
                with self.assertRaises(ValueError):
                    equivalents.parse(line + "\n")


if __name__ == "__main__":
    unittest.main()
