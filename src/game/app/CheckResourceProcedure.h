// Makes the resources ready before anything is loaded: the packaged resources are initialised, then
// start-up goes on to preloading.
#pragma once

#include "framework/Procedure.h"

namespace ww {

class CheckResourceProcedure : public Procedure {
    WW_PROCEDURE(CheckResourceProcedure)
public:
    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;

    bool InitComplete() const { return m_initComplete; }

private:
    void CheckVersion();
    void OnInitResourcesComplete();

    bool m_initComplete = false;
    int m_epoch = 0;  // callbacks of an earlier entry are ignored
};

}  // namespace ww
