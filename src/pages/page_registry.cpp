/*
 * Gives every page access to the shared parameter record and creates a page object from a page
 * index. CreatePage maps each known index to its page class and falls back to a plain PageBase for
 * any other index.
 */
#include "pages/page_base.h"
#include "pages/page_advance.h"
#include "pages/page_bike.h"
#include "pages/page_injposition.h"
#include "pages/page_servo.h"
#include "pages/page_tuning.h"
#include "pages/page_corrections.h"
#include "pages/page_injection.h"
#include "pages/page_sensors.h"
#include "pages/page_test.h"
#include "pages/page_n2o.h"
#include "pages/page_monitor.h"
#include "pages/page_gear.h"
#include "pages/page_race.h"
#include "pages/page_powerout.h"
#include "pages/page_idle.h"

#include "params/param_set.h"

// Every page returns the same record held by Pages' parameter set, so one page's PageToRecord
// writes land where another page reads.
ParamRecord &PageBase::Record() const { return Pages.Params().Record; }

std::unique_ptr<PageBase> CreatePage(int pageIndex, TPages &pages)
{
    switch (pageIndex) {
    // One line per page class: case PgXxx: return std::make_unique<XxxPage>(pages);
    case PgInjection: return std::make_unique<InjectionPage>(pages);
    case PgCorrections: return std::make_unique<CorrectionsPage>(pages);
    case PgSensors: return std::make_unique<SensorsPage>(pages);
    case PgBike: return std::make_unique<BikePage>(pages);
    case PgAdvance: return std::make_unique<AdvancePage>(pages);
    case PgInjPosition: return std::make_unique<InjPositionPage>(pages);
    case PgServo: return std::make_unique<ServoPage>(pages);
    case PgTuning: return std::make_unique<TuningPage>(pages);
    case PgTest: return std::make_unique<TestPage>(pages);
    case PgN2O: return std::make_unique<N2OPage>(pages);
    case PgMonitor: return std::make_unique<MonitorPage>(pages);
    case PgGear: return std::make_unique<GearPage>(pages);
    case PgRace: return std::make_unique<RacePage>(pages);
    case PgPowerOut: return std::make_unique<PowerOutPage>(pages);
    case PgIdle: return std::make_unique<IdlePage>(pages);
    default:
        break;
    }
    // Any index not listed above, unknown ones included, gets a plain PageBase carrying that
    // index.
    return std::make_unique<PageBase>(pages, pageIndex);
}
