// A copy of a record with one field changed, for handing a changed record to
// a setter: tab.SetLive(With(tab.Live(), &TabLiveValues::Rpm, 3000)).
#pragma once

template <class Record, class Field, class Value>
Record With(Record record, Field Record::*field, Value value)
{
    record.*field = Field(value);
    return record;
}
