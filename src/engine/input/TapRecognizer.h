#pragma once
#include "engine/input/GestureRecognizer.h"

namespace engine {

// A touch that goes down and lifts again, quick and close to where it went down. Reports Ended and
// then idle when the last tracked touch lifts; Failed when the touches last or move too long, idle
// again once they lift. With ReportsBegin it reports Began the moment the first touch goes down.
class TapRecognizer : public GestureRecognizer {
public:
    bool ReportsBegin = false;  // report Began when the first touch goes down
    float MaxDuration = 0.5f;   // real seconds a tap may last; infinity for no limit
    float MaxDistance = 3.0f;   // service distance units a touch may move from where it went down

protected:
    void TouchBegan(const Touch& touch) override;
    void TouchMoved(const Touch& touch) override;
    void TouchEnded(const Touch& touch) override;
    void Tick(double realNow) override;

private:
    bool Watching() const;
    bool Breaks(const Touch& touch, double realNow) const;
    double _startTime = 0.0;
};

}  // namespace engine
