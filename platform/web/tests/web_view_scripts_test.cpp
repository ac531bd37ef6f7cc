// User scripts, messages from the page and script evaluation in the real
// engine, with pages from loopback servers.

#include <map>
#include <optional>
#include <string>

#include "platform/web/tests/web_view_fixture.h"

namespace platform::testing {
namespace {

// Each script adds its name to the frame's list; the last ones post it.
std::string recordScript(const std::string& name) {
  // The list is created on first use and lives on the frame's own window, so frames do not mix.
  // Running this for "a" and then "b" leaves ['a', 'b'].
  return "window.ranScripts = (window.ranScripts || []).concat(['" + name + "']);";
}
// The origin tells the test which frame a list came from. The script records itself before
// posting, so its own name ends the list.
std::string recordAndPostScript(const std::string& name) {
  return recordScript(name) +
         "window.webkit.messageHandlers.recorder.postMessage("
         "{ origin: location.origin, ran: window.ranScripts });";
}

WebViewConfiguration recorderConfiguration() {
  WebViewConfiguration configuration;
  configuration.nonPersistentDataStore = true;
  configuration.scriptMessageHandlerName = "recorder";
  return configuration;
}

ScriptValue::Array strings(std::initializer_list<const char*> values) {
  ScriptValue::Array array;
  for (const char* value : values) array.emplace_back(value);
  return array;
}

// Adds a page whose inline script posts values of the test's choosing. Tests that need other pages
// or a second origin bring servers of their own.
class WebViewScripts : public WebViewFixture {
 protected:
  // Loads a page whose script can post(value) to the recorder.
  void loadPostingPage(const std::string& script) {
    // This starts the member server, so a test calls the helper once and puts all its posts into
    // one script.
    startServer(postingPage);
    servePage(postingPage, "/page",
              "<script>const post = (v) => "
              "window.webkit.messageHandlers.recorder.postMessage(v);" +
                  script + "</script>");
    makeView(recorderConfiguration());
    // The end of the load says nothing about the messages, so the tests still wait for those.
    loadAndWait(postingPage.url("/page"));
  }

  LoopbackServer postingPage;
};

TEST_F(WebViewScripts, RunInOrderAndMainFrameScriptsStayOutOfAForeignIframe) {
  LoopbackServer page;
  LoopbackServer foreign;
  startServer(page);
  startServer(foreign);
  servePage(foreign, "/frame", "<p>foreign</p>");
  servePage(page, "/page", "<p>main</p><iframe src='" + foreign.url("/frame") + "'></iframe>");

  auto configuration = recorderConfiguration();
  // The last field keeps a script to the main frame. Only the two scripts at document end post,
  // and one of them is for the main frame alone, so three messages are due: two from the page and
  // one from the iframe.
  configuration.userScripts = {
      {recordScript("startAll"), UserScriptInjectionTime::atDocumentStart, false},
      {recordScript("startMain"), UserScriptInjectionTime::atDocumentStart, true},
      {recordAndPostScript("endAll"), UserScriptInjectionTime::atDocumentEnd, false},
      {recordAndPostScript("endMain"), UserScriptInjectionTime::atDocumentEnd, true},
  };
  makeView(configuration);
  view->load(URLRequest(*URL::fromString(page.url("/page"))), std::chrono::seconds(15));
  ASSERT_TRUE(waitFor([&] { return delegate->messages.size() >= 3; }));

  // The iframe's message may fall anywhere among the page's two. Grouping by origin removes that
  // uncertainty and keeps the order within each frame.
  std::map<std::string, std::vector<ScriptValue>> ranByOrigin;
  for (const auto& message : delegate->messages) {
    EXPECT_EQ(message.handlerName, "recorder");
    ranByOrigin[*message.body.member("origin")->get<std::string>()].push_back(
        *message.body.member("ran"));
  }
  const std::string pageOrigin = "http://127.0.0.1:" + std::to_string(page.port());
  const std::string foreignOrigin = "http://127.0.0.1:" + std::to_string(foreign.port());
  // endAll posts three names and endMain then four. The lists show that the scripts ran in the
  // order configured, with those at document start first.
  EXPECT_EQ(ranByOrigin[pageOrigin],
            (std::vector<ScriptValue>{strings({"startAll", "startMain", "endAll"}),
                                      strings({"startAll", "startMain", "endAll", "endMain"})}));
  EXPECT_EQ(ranByOrigin[foreignOrigin],
            (std::vector<ScriptValue>{strings({"startAll", "endAll"})}));
}

TEST_F(WebViewScripts, MessagesKeepTheirKinds) {
  LoopbackServer page;
  startServer(page);
  servePage(page, "/page", R"(<script>
    window.webkit.messageHandlers.recorder.postMessage({
      yes: true, one: 1, half: 0.5, text: "1", none: null, gone: undefined,
      when: new Date(Date.UTC(2024, 1, 29, 12, 30, 5, 250)),
      list: [false, 0, "", null, undefined, [[]]], nested: { inner: { deep: [true] } },
      shared: [window.sharedPart = { n: 2 }, window.sharedPart]
    });
  </script>)");
  makeView(recorderConfiguration());
  loadAndWait(page.url("/page"));
  ASSERT_TRUE(waitFor([&] { return !delegate->messages.empty(); }));

  // As in JSON.stringify, an undefined member is dropped, an undefined element becomes null, and a
  // date becomes its ISO text. Months count from 0 in Date.UTC, so month 1 with day 29 is
  // 2024-02-29. An object reachable by two paths is no cycle and arrives twice.
  const ScriptValue expected(ScriptValue::Object{
      {"yes", true},
      {"one", 1},
      {"half", 0.5},
      {"text", "1"},
      {"none", nullptr},
      {"when", "2024-02-29T12:30:05.250Z"},
      {"list", ScriptValue::Array{false, 0, "", nullptr, nullptr,
                                  ScriptValue::Array{ScriptValue::Array{}}}},
      {"nested",
       ScriptValue::Object{{"inner", ScriptValue::Object{{"deep", ScriptValue::Array{true}}}}}},
      {"shared", ScriptValue::Array{ScriptValue::Object{{"n", 2}}, ScriptValue::Object{{"n", 2}}}},
  });
  EXPECT_EQ(delegate->messages[0].body, expected) << delegate->messages[0].body.jsonText();
  EXPECT_EQ(delegate->messages[0].mainFrameURL, page.url("/page"));
  EXPECT_TRUE(delegate->refusals.empty());
}

// The packed form is stated apart from the expected value, because a Numbers equals an Array with
// the same numbers and a comparison would hide the difference.
struct PackedBody {
  const char* name;
  const char* expression;  // the body posted
  ScriptValue expected;
  // The member expected packed ("" for the body itself); null when none is.
  const char* packedAt;
};

// A hole reads as undefined and arrives as null, so [1, , 2] is not packed. In sharedNumbers both
// members are the same array, and the second one is checked so that a repeated array is known to
// be packed too. The names in the last row have to come through as ordinary members.
const PackedBody packedBodies[] = {
    {"numbers", "[1, 2.5, -3]", ScriptValue::Numbers{1, 2.5, -3}, ""},
    {"numbersInAMember", "({ bytes: [0, 255], n: 1 })",
     ScriptValue::Object{{"bytes", ScriptValue::Numbers{0, 255}}, {"n", 1}}, "bytes"},
    {"sharedNumbers", "(() => { const a = [7]; return { x: a, y: a }; })()",
     ScriptValue::Object{{"x", ScriptValue::Numbers{7}}, {"y", ScriptValue::Numbers{7}}}, "y"},
    {"empty", "[]", ScriptValue::Array{}, nullptr},
    {"numbersAndText", "[1, '2']", ScriptValue::Array{1, "2"}, nullptr},
    {"numbersAndBoolean", "[true, 1]", ScriptValue::Array{true, 1}, nullptr},
    {"hole", "[1, , 2]", ScriptValue::Array{1, nullptr, 2}, nullptr},
    {"membersNamedLikeTheMarks", "({ '#': 0, n: 1, s: 0, '.x': 2 })",
     ScriptValue::Object{{"#", 0}, {"n", 1}, {"s", 0}, {".x", 2}}, nullptr},
};

TEST_F(WebViewScripts, ArraysOfNumbersArrivePacked) {
  std::string script;
  // The rows are posted in table order by one script, which lets message i be compared with row i
  // below.
  for (const auto& row : packedBodies) script += std::string("post(") + row.expression + ");";
  loadPostingPage(script);
  ASSERT_TRUE(waitFor([&] { return delegate->messages.size() == std::size(packedBodies); }));

  for (size_t i = 0; i < std::size(packedBodies); ++i) {
    const auto& row = packedBodies[i];
    const ScriptValue& body = delegate->messages[i].body;
    EXPECT_EQ(body, row.expected) << row.name << ": " << body.jsonText();
    if (row.packedAt != nullptr) {
      // The first character of packedAt is zero for the empty string, which selects the body
      // itself rather than a member.
      const ScriptValue* packed = *row.packedAt ? body.member(row.packedAt) : &body;
      EXPECT_TRUE(packed && packed->is<ScriptValue::Numbers>()) << row.name;
    } else {
      EXPECT_FALSE(body.is<ScriptValue::Numbers>()) << row.name;
    }
  }
  EXPECT_TRUE(delegate->refusals.empty());
  // Results of an evaluation have to be packed as well, not just posted messages.
  const auto evaluated = evaluate("[3, 4]");
  const auto* value = std::get_if<std::optional<ScriptValue>>(&evaluated);
  // Two things can be absent: the pointer is null when the evaluation gave an error, and the
  // optional is empty when it gave undefined.
  ASSERT_TRUE(value && *value);
  EXPECT_TRUE((*value)->is<ScriptValue::Numbers>());
  EXPECT_EQ(**value, ScriptValue(ScriptValue::Numbers{3, 4}));
}

TEST_F(WebViewScripts, LongStringsArriveWhole) {
  // Six UTF-16 units a piece: past the length read apart from the rest.
  loadPostingPage(
      "const piece = 'a\\u0000\\u00e9\\u20ac\\u{1F600}';"
      "const long = piece.repeat(20000);"
      "post({ a: long, b: [long, 'short'], c: 'x'.repeat(65535), d: 'x'.repeat(65536) });");
  ASSERT_TRUE(waitFor([&] { return !delegate->messages.empty(); }));

  // The length is spelled out because the text contains a NUL, where a plain C string would end.
  // The five characters take 1 + 1 + 2 + 3 + 4 = 11 bytes in UTF-8, so 20000 pieces make 220000
  // bytes.
  std::string piece("a\0\u00e9\u20ac\U0001F600", 1 + 1 + 2 + 3 + 4);
  std::string longText;
  for (int i = 0; i < 20000; ++i) longText += piece;
  const ScriptValue expected(ScriptValue::Object{
      {"a", longText},
      {"b", ScriptValue::Array{longText, "short"}},
      {"c", std::string(65535, 'x')},
      {"d", std::string(65536, 'x')},
  });
  EXPECT_TRUE(delegate->messages[0].body == expected);
  EXPECT_TRUE(delegate->refusals.empty());
}

// Says what the delegate must be able to learn about a body before it is converted: whether it is
// an object, and its "secret" if that can be read as text.
struct OfferedBody {
  const char* name;
  const char* expression;  // the body posted
  bool isObject;
  // None when the member is absent at the top level, is not text, or exceeds the 32 characters the
  // recorder asks for: "open" nine times has 36.
  std::optional<std::string> secret;
};

// Taken only with the secret "open"; the last two would be refused by the
// converter, had they been converted.
const OfferedBody offeredBodies[] = {
    {"withTheSecret", "({ secret: 'open', n: [1, 2] })", true, "open"},
    {"withAnotherSecret", "({ secret: 'guess', n: 1 })", true, "guess"},
    {"secretTooLong", "({ secret: 'open'.repeat(9) })", true, std::nullopt},
    {"secretNotText", "({ secret: ['open'] })", true, std::nullopt},
    {"secretNested", "({ inner: { secret: 'open' } })", true, std::nullopt},
    {"array", "['open']", false, std::nullopt},
    {"text", "'open'", false, std::nullopt},
    {"date", "new Date(0)", false, std::nullopt},
    {"cyclicWithoutTheSecret", "(() => { const o = { secret: 'guess' }; o.self = o; return o; })()",
     true, "guess"},
    {"tooDeepWithoutTheSecret",
     "(() => { let o = 1; for (let i = 0; i < 100; i++) o = { o }; return o; })()", true,
     std::nullopt},
};

TEST_F(WebViewScripts, AMessageTheDelegateDoesNotTakeIsNeverConverted) {
  // The recorder notes every offer and then takes only those with this secret, so offers grow by
  // one for each post while messages do not.
  delegate->requiredSecret = "open";
  std::string script;
  for (const auto& row : offeredBodies) script += std::string("post(") + row.expression + ");";
  // Comes after the cyclic and the too deep body, to show that a message turned down does not hold
  // up later ones.
  script += "post({ secret: 'open', last: true });";
  loadPostingPage(script);
  // Offers are counted because a message turned down leaves no other trace; the extra one is the
  // closing message.
  ASSERT_TRUE(waitFor([&] { return delegate->offers.size() == std::size(offeredBodies) + 1; }));

  for (size_t i = 0; i < std::size(offeredBodies); ++i) {
    EXPECT_EQ(delegate->offers[i].isObject, offeredBodies[i].isObject) << offeredBodies[i].name;
    EXPECT_EQ(delegate->offers[i].secret, offeredBodies[i].secret) << offeredBodies[i].name;
  }
  // Nothing of the others reached the converter: none was refused.
  EXPECT_TRUE(delegate->refusals.empty());
  // Of all the posts, the first row and the closing message alone carry "open" as text at the top
  // level.
  ASSERT_EQ(delegate->messages.size(), 2u);
  EXPECT_EQ(
      delegate->messages[0].body,
      ScriptValue(ScriptValue::Object{{"secret", "open"}, {"n", ScriptValue::Numbers{1, 2}}}));
  EXPECT_EQ(delegate->messages[1].body,
            ScriptValue(ScriptValue::Object{{"secret", "open"}, {"last", true}}));
}

// Each script declares a variable named body, which the test then posts; the refusal is the reason
// the delegate must be given.
struct RefusedBody {
  const char* name;
  const char* script;  // builds `body`
  ScriptValueRefusal refusal;
};

// Both rows on depth end up 65 arrays deep: [1] is an array already and is wrapped 64 times, while
// the bare 1 is wrapped 65 times. The NaN between numbers and the lone surrogate behind 70000
// characters check that packed arrays and long strings are examined as strictly as other values.
const RefusedBody refusedBodies[] = {
    {"cycle", "const body = { a: {} }; body.a.back = body;", ScriptValueRefusal::cyclic},
    {"cycleThroughArray", "const body = []; body.push([body]);", ScriptValueRefusal::cyclic},
    {"notANumber", "const body = { n: NaN };", ScriptValueRefusal::notJSON},
    {"infinity", "const body = [Infinity];", ScriptValueRefusal::notJSON},
    {"notANumberAmongNumbers", "const body = { bytes: [1, 2, NaN, 3] };",
     ScriptValueRefusal::notJSON},
    {"loneSurrogate", "const body = ['\\ud800'];", ScriptValueRefusal::notJSON},
    {"tooDeepNumbers", "let body = [1]; for (let i = 0; i < 64; i++) body = [body];",
     ScriptValueRefusal::tooDeep},
    {"tooDeep", "let body = 1; for (let i = 0; i < 65; i++) body = [body];",
     ScriptValueRefusal::tooDeep},
    {"loneSurrogateInALongString", "const body = ['x'.repeat(70000) + '\\ud800'];",
     ScriptValueRefusal::notJSON},
    // The element counts too.
    {"tooLarge", "const body = ['x'.repeat(64 * 1024 * 1024)];", ScriptValueRefusal::tooLarge},
};

TEST_F(WebViewScripts, BadBodiesAreRefusedAndLaterMessagesStillArrive) {
  std::string script;
  for (const auto& row : refusedBodies) {
    // The braces give each row its own scope, so that body can be declared again by the next one.
    script += std::string("{") + row.script + " post(body); }";
  }
  // Just inside the limit: 64 levels.
  script += "{ let body = 1; for (let i = 0; i < 63; i++) body = [body]; post(body); }";
  script += "post('last');";
  loadPostingPage(script);
  // Waits for the closing text rather than for a number of messages, since refused bodies add
  // none. The check for emptiness has to come first, as back() needs an element.
  ASSERT_TRUE(waitFor([&] {
    return !delegate->messages.empty() && delegate->messages.back().body == ScriptValue("last");
  }));

  // The nested body just inside the limit and "last". A bad body that slipped through would make
  // it three.
  ASSERT_EQ(delegate->messages.size(), 2u);
  ASSERT_EQ(delegate->refusals.size(), std::size(refusedBodies));
  // Refusals are recorded in the order of the posts, so they line up with the table.
  for (size_t i = 0; i < std::size(refusedBodies); ++i) {
    EXPECT_EQ(delegate->refusals[i], refusedBodies[i].refusal) << refusedBodies[i].name;
  }
  // The outermost array holds another array rather than numbers, so it must not be packed.
  EXPECT_TRUE(delegate->messages[0].body.is<ScriptValue::Array>());
  EXPECT_EQ(delegate->messages[1].body, ScriptValue("last"));
}

TEST_F(WebViewScripts, EvaluationGivesTheResultOrTheError) {
  LoopbackServer page;
  startServer(page);
  servePage(page, "/page", "<script>window.answer = { ok: true, n: 42 };</script>");
  makeView(recorderConfiguration());
  loadAndWait(page.url("/page"));

  // An error is turned into a text instead of an empty optional, so that it cannot pass for the
  // empty result of undefined.
  auto value = [](const WebView::EvaluationResult& result) {
    const auto* held = std::get_if<std::optional<ScriptValue>>(&result);
    return held != nullptr ? *held : std::optional<ScriptValue>(ScriptValue("<error>"));
  };
  // A result without an error gives a text that contains none of the words searched for below, so
  // the check fails instead of reading a null pointer.
  auto error = [](const WebView::EvaluationResult& result) {
    const auto* held = std::get_if<WebEngineError>(&result);
    return held != nullptr ? std::string(held->what()) : std::string("<no error>");
  };

  EXPECT_EQ(value(evaluate("window.answer")),
            ScriptValue(ScriptValue::Object{{"ok", true}, {"n", 42}}));
  EXPECT_EQ(value(evaluate("1 + 1")), ScriptValue(2));
  EXPECT_EQ(value(evaluate("undefined")), std::nullopt);
  EXPECT_NE(error(evaluate("throw new Error('boom')")).find("boom"), std::string::npos);
  EXPECT_NE(error(evaluate("missingName.call()")).find("missingName"), std::string::npos);
  // The script itself runs without throwing; it is its result that cannot be converted. A posted
  // cycle goes to the delegate as a refusal, while here the caller gets an error that names the
  // reason.
  EXPECT_NE(error(evaluate("const cycle = []; cycle.push(cycle); cycle")).find("cyclic"),
            std::string::npos);
}

TEST_F(WebViewScripts, ScrollingOffHidesTheRootOverflow) {
  LoopbackServer page;
  startServer(page);
  // Far taller than a usual view, so the page would have something to scroll.
  servePage(page, "/page", "<div style='height: 5000px'>tall</div>");
  makeView(recorderConfiguration());
  // Set before the load, so the setting has to reach a document that does not exist yet.
  view->setScrollEnabled(false);
  loadAndWait(page.url("/page"));
  // std::get throws if the evaluation gave an error, which fails the test as well.
  EXPECT_EQ(std::get<std::optional<ScriptValue>>(
                evaluate("getComputedStyle(document.documentElement).overflowY")),
            ScriptValue("hidden"));
}

}  // namespace
}  // namespace platform::testing
