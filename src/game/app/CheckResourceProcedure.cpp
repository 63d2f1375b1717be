#include "app/CheckResourceProcedure.h"

#include "app/PreloadProcedure.h"
#include "app/ServiceHub.h"
#include "framework/FrameworkLog.h"
#include "framework/ProcedureMachine.h"
#include "framework/ResourceService.h"

namespace ww {

void CheckResourceProcedure::OnEnter(ProcedureOwner&) {
    m_initComplete = false;
    ++m_epoch;
    CheckVersion();
}

void CheckResourceProcedure::CheckVersion() {
    ResourceService* resource = ServiceHub::Resource();
    if (!resource) return;
    if (resource->Mode() == ResourceMode::Updatable) {
        // This build carries every resource in its package; there is no server to ask.
        if (FrameworkLog* log = ServiceHub::Log())
            log->Warning(
                "resource mode Updatable is not available in this build; using the packaged resources");
    }
    int epoch = m_epoch;
    resource->InitResources([this, epoch] {
        if (epoch == m_epoch) OnInitResourcesComplete();
    });
}

void CheckResourceProcedure::OnInitResourcesComplete() {
    m_initComplete = true;
    if (FrameworkLog* log = ServiceHub::Log()) log->Info("Initial Resource Completed!");
}

void CheckResourceProcedure::OnUpdate(ProcedureOwner& owner, float, float) {
    if (m_initComplete) owner.ChangeProcedure<PreloadProcedure>();
}

}  // namespace ww
