/*
 * Asks the configured server for the promotion lists and hands the parsed answer to UTM_Handler.
 * Start waits out a delay, then stops with a log line if there is no endpoint, no connection or
 * too little memory. Otherwise one coroutine sends the request and retries connection errors only;
 * a rate-limit page, an error status or a refused body ends it with an error event.
 */
#include "promo/UTM_Class.h"

#include "platform/engine/Log.h"
#include "platform/web/Reachability.h"
#include "promo/PromoSettings.h"
#include "promo/UTM_Handler.h"

namespace th {

Handle<UTM_Class> UTM_Class::Instance;

namespace {

void Say(const std::string& text, DebugKind kind = DebugKind::Log) {
    UTM_Handler::ShowDebugLog(text, kind);
}

void Send(const std::string& name, const EventParameters& parameters = {}) {
    UTM_Handler::AnalyticsSent(name, parameters);
}

}  // namespace

void UTM_Class::Awake() {
    Instance.Reset(this);
}

void UTM_Class::OnDestroy() {
    // Another object may have taken Instance in its own Awake, so it is cleared only while it
    // still points here.
    if (Instance.get() == this) Instance.Reset();
}

void UTM_Class::Start() {
    StartCoroutine(StartRoutine());
}

WebFields UTM_Class::RequestForm() const {
    return {{"package", PromoSettings::Get().packageIdentifier},
            {"header", "0"},
            {"utm_format", "1"},
            {"is_video", "1"}};
}

std::string UTM_Class::AuthorizationHeader() const {
    const std::string& token = PromoSettings::Get().token;
    // An empty result still goes out as the header's value, so the request has the same shape for
    // every account.
    if (userAccount != UTM_Account::Account1 || token.empty()) return "";
    return "Bearer " + token;
}

Routine UTM_Class::StartRoutine() {
    co_await WaitForSeconds{startDelay};
    // Read after the delay, so settings changed in the meantime count.
    const std::string& endpoint = PromoSettings::Get().endpoint;
    if (endpoint.empty()) {
        Say("No promotion server configured.");
        co_return;
    }
    if (!Reachable(endpoint)) {
        Say("Internet Not Available.", DebugKind::Warning);
        co_return;
    }
    UTM_Handler* handler = UTM_Handler::Instance.get();
    if (handler && handler->IsMemoryLow()) {
        Say("Not Enough Memory Available.", DebugKind::Warning);
        co_return;
    }
    StartServerRequest();
}

// Stops the earlier routine first, so a restart does not leave two retry loops running. Called
// directly, it skips the delay and checks of StartRoutine.
void UTM_Class::StartServerRequest() {
    StopCoroutine(serverRoutine);
    serverRoutine = StartCoroutineWithId(ServerRoutine());
}

Routine UTM_Class::ServerRoutine() {
    // A copy, because the routine is suspended between attempts and the settings may change
    // meanwhile; all retries go to the same address.
    const std::string endpoint = PromoSettings::Get().endpoint;
    const float retryWait = UTM_Handler::Instance ? UTM_Handler::Instance->delayOneSecond : 1.0f;
    for (int attempt = 1;; ++attempt) {
        // The header goes with every request, empty for the accounts without a token.
        WebRequest req =
            WebRequest::Post(endpoint, RequestForm(), {{"Authorization", AuthorizationHeader()}},
                             PromoLimits::Get().list);
        ++attempts;
        Send("UTM_ServerRequest_Send");
        co_await WaitUntil{[&req] { return req.isDone(); }};
        if (req.result() == WebResult::ConnectionError) {
            const std::string error = PrintableText(req.error());
            Say("Network Connection Error (retry - " + std::to_string(attempt) +
                    " time(s)). Error: " + error,
                DebugKind::Warning);
            // Failures 1 to 5 wait and try again, the sixth is reported: six requests at most. The
            // local count starts at 1 in each run, while `attempts` keeps adding up.
            if (attempt <= 5) {
                co_await WaitForSeconds{retryWait};
                continue;
            }
            Send("UTM_ServerRequest_Error", {{"error", error}});
            break;
        }
        const std::string& body = req.text();
        Say("API Response : \n" + PrintableText(body, true));
        // Tested before the result, so this page gets its own message whatever status it came
        // with.
        if (body.find("<title>Too Many Requests</title>") != std::string::npos) {
            Say("Too Many Requests to Server. Wait for 10 mints, then Re-Launch the Application",
                DebugKind::Warning);
            Send("UTM_ServerRequest_Error", {{"error", "Too Many Requests to Server"}});
            break;
        }
        // Shared ownership lets the handler keep the data after this routine has ended.
        auto data = std::make_shared<UTM_Obj_Class>();
        std::string why;
        size_t dropped = 0;
        if (req.result() != WebResult::Success)
            why = PrintableText(req.error());
        else
            ParseUtmResponse(body, data.get(), &why, &dropped);
        // Both branches above report through `why`; empty means the answer was accepted. Dropped
        // items alone do not refuse it.
        if (!why.empty()) {
            Say("UTM response refused: " + why, DebugKind::Error);
            Send("UTM_ServerRequest_Error", {{"error", why}});
            break;
        }
        if (dropped > 0)
            Say("UTM response: " + std::to_string(dropped) + " item(s) left out",
                DebugKind::Warning);
        // Looked up again here, since the handler may have changed during the waits.
        if (UTM_Handler* h = UTM_Handler::Instance.get()) h->LoadAndAssignDataByRecursive(data, 0);
        Send("UTM_ServerRequest_Successful");
        Say("UTM..............");
        break;
    }
    serverRoutine = 0;
}

void UTM_Class::Reflect(Fields<UTM_Class>& f) {
    using C = UTM_Class;
    f.field("userAccount", &C::userAccount)
        .field("debugLog", &C::debugLog)
        .field("sendAnalytics", &C::sendAnalytics)
        .field("startDelay", &C::startDelay)
        .field("attempts", &C::attempts)
        .op("StartServerRequest", &C::StartServerRequest);
}

}  // namespace th
