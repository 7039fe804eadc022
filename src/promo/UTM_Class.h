#pragma once
// Starts the promotion module: 3.5 seconds after its object starts it checks the network and the
// memory, then asks the promotion server for this game's items (a form POST), retrying a
// connection error five times a second apart, and hands the answer to UTM_Handler's item chain.
// A rate-limit page ends the module for the run.
#include "platform/engine/Registry.h"
#include "platform/web/WebRequest.h"
#include "promo/UtmData.h"

namespace th {

class UTM_Class : public Component {
public:
    static Handle<UTM_Class> Instance;

    UTM_Account userAccount = UTM_Account::Account2;
    bool debugLog = false;  // the module's log lines are written only when set
    bool sendAnalytics = true;
    float startDelay = 3.5f;  // game time before the checks
    long serverRoutine = 0;   // the running server routine (0: none)
    int attempts = 0;         // server requests sent this run

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The form and the header the server request carries.
    WebFields RequestForm() const;
    std::string AuthorizationHeader() const;
    // Stops a server routine that is still running and starts a new one.
    void StartServerRequest();

    static void Reflect(Fields<UTM_Class>& f);

private:
    Routine StartRoutine();
    Routine ServerRoutine();
};

}  // namespace th
