// Run-time expressions: operators and precedence, the filters the windows and reports use, bound
// variables and record fields, errors with positions, and evaluation without allocations.
#include "platform/base/LogicalThread.h"
#include "platform/base/Services.h"
#include "platform/expr/Expression.h"

#include <QRandomGenerator>
#include <QtTest>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

using namespace dlv;

// Counts heap allocations while `countAllocations` is set. Qt allocates its texts with malloc, so
// malloc itself is counted (operator new ends there too).
namespace {
// Switched on only around the evaluations being measured; otherwise the compiler of expressions
// and Qt Test itself would be counted as well.
std::atomic<bool> countAllocations{false};
std::atomic<long> allocations{0};
} // namespace

// The names under which glibc offers its own allocator. The replacements below must forward to
// these, since calling malloc from malloc would recurse without end.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);

// A definition in the program takes precedence over the one in the C library, so calls from the Qt
// libraries come through here too. free needs no counterpart, because the memory still comes from
// glibc. Nothing in here may allocate.
extern "C" void* malloc(std::size_t n) {
    if (countAllocations.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
// Counted on every call, even when the block could stay where it is.
extern "C" void* realloc(void* p, std::size_t n) {
    if (countAllocations.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
extern "C" void* calloc(std::size_t k, std::size_t n) {
    if (countAllocations.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(k, n);
}

namespace {

#pragma pack(push, 1)
// Packed to single bytes, so there are no gaps between the fields, and a date or number may start
// at any address after the odd-sized texts.
struct TodoRec {
    FixedText<20> Status;
    FixedText<35> Assigned;
    FixedText<3> ActiveAlarm;
    FixedText<6> ShowOverDue;
    DateField DueDate;
    DateField AlarmDate;
    TimeField AlarmTime;
    DateField DateComplete;
    Long Count;
    PackedDecimal<4, 7, 2> Amount;
    Short Priority;
    unsigned char Flag;
};
#pragma pack(pop)

LayoutDef todoLayout() {
    LayoutDef l;
    l.table = "TODO";
    l.prefix = "TOD";
    l.recordSize = sizeof(TodoRec);
    l.fields = {
        {"TOD:Status", FieldType::Text, offsetof(TodoRec, Status), 20},
        {"TOD:Assigned", FieldType::Text, offsetof(TodoRec, Assigned), 35},
        {"TOD:ActiveAlarm", FieldType::Text, offsetof(TodoRec, ActiveAlarm), 3},
        {"TOD:ShowOverDue", FieldType::Text, offsetof(TodoRec, ShowOverDue), 6},
        {"TOD:DueDate", FieldType::Date, offsetof(TodoRec, DueDate), 4},
        {"TOD:AlarmDate", FieldType::Date, offsetof(TodoRec, AlarmDate), 4},
        {"TOD:AlarmTime", FieldType::Time, offsetof(TodoRec, AlarmTime), 4},
        {"TOD:DateComplete", FieldType::Date, offsetof(TodoRec, DateComplete), 4},
        {"TOD:Count", FieldType::Long, offsetof(TodoRec, Count), 4},
        {"TOD:Amount", FieldType::Decimal, offsetof(TodoRec, Amount), 4, 2},
        {"TOD:Priority", FieldType::Short, offsetof(TodoRec, Priority), 2},
        {"TOD:Flag", FieldType::Byte, offsetof(TodoRec, Flag), 1},
    };
    // The memo is not part of the record image; its text comes from the second function of the
    // RecordSource.
    l.notes = {{"TOD:memo", 7000}};
    return l;
}

// A function, not a constant: day numbers must not be computed during static initialisation.
DayNumber kToday() {
    return dayNumberOf(2026, 12, 21);
}
// Ten o'clock; the alarm rows below lie before, at and after it.
const ClockTime kNow = clockOf(10, 0);

// An empty date is 0 and would pass "=< Today()", so the last condition is needed to leave out
// tasks without a due date.
const char* const kOverdue = "(tod:status = 'Pending' and tod:ShowOverDue = 'Show' and "
                             "tod:duedate =< Today() and tod:duedate <> '')";
// An alarm of an earlier day is due whatever its time; only for today's date does the clock
// decide.
const char* const kAlarmDue =
    "(((tod:status = 'Pending' or Tod:Status = 'Recurring') and tod:ActiveAlarm = 'Yes') and "
    "(tod:AlarmDate < Today() or (tod:AlarmDate =< Today() and tod:AlarmTime =< Clock() )))";
// The same alarm condition, narrowed to the person named in a bound variable.
const char* const kAlarmForStaff =
    "(Tod:Assigned = AlarmNameFilter and (((tod:status = 'Pending' or Tod:Status = "
    "'Recurring') and tod:ActiveAlarm = 'Yes') and (tod:AlarmDate < Today() or "
    "(tod:AlarmDate =< Today() and tod:AlarmTime =< Clock() ))))";

} // namespace

// The tests share one symbol table, filled once in initTestCase(). They change the record and the
// variables bound to it, then evaluate compiled expressions to see the new values come through.
// The record is cleared before each test, but the bound variables keep what the last test gave
// them.
class TestExpression : public QObject {
    Q_OBJECT

    ThreadLocal<TodoRec> buffers_;
    QString notes_;
    QString alarmNameFilter_;
    FixedText<20> status1_, status2_;
    PackedDate dueDate1_ = 0, dueDate2_ = 0;
    std::int32_t counter_ = 0;
    // Holds the addresses of the members above. It is declared after them and so destroyed before
    // them.
    SymbolTable symbols_;

    // Gives the copy that belongs to the current logical thread, so the same call can yield
    // different records under different contexts.
    TodoRec& rec() { return buffers_.get(); }

    void clearRecord() {
        // Zero bytes set the dates and numbers to 0; the fixed texts are cleared one by one
        // afterwards to get their own empty form.
        std::memset(&rec(), 0, sizeof(TodoRec));
        rec().Status.clear();
        rec().Assigned.clear();
        rec().ActiveAlarm.clear();
        rec().ShowOverDue.clear();
        notes_.clear();
    }

    // A text that does not compile also gives false; the warning tells this apart from a filter
    // that does not match.
    bool test(const QString& text) {
        const Expression e = Expression::compile(text, symbols_);
        if (!e.isValid())
            qWarning() << text << e.error() << e.errorPosition();
        return e.isValid() && e.test();
    }

private slots:
    void initTestCase() {
        setClock(std::make_shared<FakeClock>(kToday(), kNow));
        // The table gets functions, not a fixed address: the buffer is looked up when an
        // expression runs, so it is that of the thread evaluating it.
        symbols_.bindRecord(
            todoLayout(),
            RecordSource{[this] { return reinterpret_cast<const unsigned char*>(&buffers_.get()); },
                         [this](int) { return notes_; }});
        symbols_.bindText("AlarmNameFilter", &alarmNameFilter_);
        symbols_.bindText("VarStatusListBox1", &status1_);
        symbols_.bindText("VarStatusListBox2", &status2_);
        symbols_.bindDate("VarDueDate1", &dueDate1_);
        symbols_.bindDate("VarDueDate2", &dueDate2_);
        symbols_.bindInteger("Counter", &counter_);
    }
    // Runs before each data row as well, so no row sees the record of the one before.
    void init() { clearRecord(); }

    void constants_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("eq") << "1 = 1" << true;
        QTest::newRow("ne") << "1 <> 1" << false;
        QTest::newRow("numbers compare as numbers") << "2 < 10" << true;
        // As texts the first characters decide, and '2' comes after '1'; as numbers, in the row
        // above, 2 is below 10.
        QTest::newRow("texts compare as texts") << "'2' < '10'" << false;
        // When one side is a number, the text on the other side is turned into one; blanks around
        // it do not matter, and a text that is no number counts as 0.
        QTest::newRow("numeric text vs number") << "'10' = 10" << true;
        QTest::newRow("numeric text with blanks") << "' 10 ' = 10.0" << true;
        QTest::newRow("empty text is zero") << "'' = 0" << true;
        QTest::newRow("other text is zero") << "'abc' = 0" << true;
        QTest::newRow("trailing blanks ignored") << "'abc  ' = 'abc'" << true;
        QTest::newRow("leading blanks count") << "'  abc' = 'abc'" << false;
        QTest::newRow("case counts") << "'abc' = 'ABC'" << false;
        QTest::newRow("text order") << "'a' < 'b'" << true;
        QTest::newRow("prefix shorter") << "'ab' < 'abc'" << true;
        QTest::newRow("=<") << "1 =< 1" << true;
        QTest::newRow("<=") << "2 <= 1" << false;
        QTest::newRow("=>") << "2 => 1" << true;
        QTest::newRow(">=") << "2 >= 3" << false;
        QTest::newRow(">") << "3 > 2" << true;
        QTest::newRow("<") << "3 < 2" << false;
        QTest::newRow("decimals") << "1.5 = 1.50" << true;
        QTest::newRow("decimal vs integer") << "1.5 > 1" << true;
        QTest::newRow("negative") << "-1 < 0" << true;
        QTest::newRow("double negative") << "- -2 = 2" << true;
        // Read as not (1 = 2); if "not" were bound more tightly, it would be (not 1) = 2, which is
        // false.
        QTest::newRow("not below compare") << "not 1 = 2" << true;
        // Since "and" binds first, this is true or (false and false). Taken from left to right it
        // would be (true or false) and false.
        QTest::newRow("and above or") << "1 = 1 or 1 = 2 and 1 = 2" << true;
        QTest::newRow("parentheses") << "(1 = 1 or 1 = 2) and 1 = 2" << false;
        // Grouped as (1 = 1 and (not 1 = 2)) or 0.
        QTest::newRow("keywords any case") << "1 = 1 AnD NOT 1 = 2 Or 0" << true;
        QTest::newRow("not zero") << "NOT 0" << true;
        QTest::newRow("not empty text") << "not ''" << true;
        QTest::newRow("blank text false") << "'   '" << false;
        QTest::newRow("text true") << "'x'" << true;
        QTest::newRow("quote in literal") << "'it''s' = 'it''s'" << true;
        QTest::newRow("upper") << "UPPER('abc') = 'ABC'" << true;
        QTest::newRow("upper any case") << "upper('aBc') = 'ABC'" << true;
        QTest::newRow("upper unicode") << QString::fromUtf8("UPPER('müller') = 'MÜLLER'") << true;
        QTest::newRow("instring found") << "INSTRING('b', 'abc', 1, 1) = 2" << true;
        QTest::newRow("instring absent") << "INSTRING('x', 'abc', 1, 1) = 0" << true;
        // The search starts at character 4, so the c at 3 is passed over and the one at 6 is
        // found; the position still counts from the start of the text.
        QTest::newRow("instring from start") << "INSTRING('c', 'abcabc', 1, 4) = 6" << true;
        // A step of 2 looks at characters 1 and 3 only, and the match at 2 is missed.
        QTest::newRow("instring step") << "INSTRING('ba', 'abab', 2, 1) = 0" << true;
        QTest::newRow("instring step hit") << "INSTRING('ab', 'xxab', 2, 1) = 3" << true;
        QTest::newRow("instring characters")
            << QString::fromUtf8("INSTRING('é', 'caféé', 1, 1) = 4") << true;
        QTest::newRow("instring empty sub") << "INSTRING('', 'abc', 1, 1) = 1" << true;
        // Trailing blanks of the wanted text are dropped; with them, nothing in 'abc' would match.
        QTest::newRow("instring sub blanks") << "INSTRING('b  ', 'abc', 1, 1) = 2" << true;
        // In 'CALL TASK LIST' the T of TASK is character 6, so ASK begins at 7.
        QTest::newRow("instring ignoring case")
            << "INSTRING(UPPER('ask'), UPPER('Call Task list'), 1, 1) = 7" << true;
        // Matches because initTestCase() has set the fake clock to the same day and time.
        QTest::newRow("today") << "Today() = " + QString::number(kToday()) << true;
        QTest::newRow("clock") << "clock() = " + QString::number(kNow) << true;
    }
    void constants() {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        const Expression e = Expression::compile(text, symbols_);
        QVERIFY2(e.isValid(), qPrintable(e.error()));
        QCOMPARE(e.test(), expected);
    }

    void values() {
        QCOMPARE(Expression::compile("upper('abc')", symbols_).evaluate(), Value("ABC"));
        // A decimal is a whole number with a count of decimal places: 125 with 2 places is 1.25.
        QCOMPARE(Expression::compile("1.25", symbols_).evaluate(), Value(Decimal{125, 2}));
        // Comparisons give the number 1, not a separate truth type.
        QCOMPARE(Expression::compile("2 = 2", symbols_).evaluate(), Value(1));
        QCOMPARE(Expression::compile("-7", symbols_).evaluate(), Value(-7));
        // UPPER turns a number into its text first, so the result is a text.
        QCOMPARE(Expression::compile("upper(12)", symbols_).evaluate(), Value("12"));
    }

    void overdueFilter_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("show");
        QTest::addColumn<int>("due");
        QTest::addColumn<bool>("expected");
        QTest::newRow("due yesterday") << "Pending"
                                       << "Show" << kToday() - 1 << true;
        QTest::newRow("due today") << "Pending"
                                   << "Show" << kToday() << true;
        QTest::newRow("due tomorrow") << "Pending"
                                      << "Show" << kToday() + 1 << false;
        // Day 0 lies before today but equals the empty text, so it is left out; day 4 in the next
        // row passes both conditions.
        QTest::newRow("no due date") << "Pending"
                                     << "Show" << 0 << false;
        QTest::newRow("first day") << "Pending"
                                   << "Show" << 4 << true;
        QTest::newRow("not shown") << "Pending"
                                   << "NoShow" << kToday() - 1 << false;
        QTest::newRow("other status") << "Complete"
                                      << "Show" << kToday() - 1 << false;
        // Texts compare with regard to case, also when they come from a record field.
        QTest::newRow("status case") << "pending"
                                     << "Show" << kToday() - 1 << false;
    }
    void overdueFilter() {
        QFETCH(QString, status);
        QFETCH(QString, show);
        QFETCH(int, due);
        QFETCH(bool, expected);
        rec().Status = status;
        rec().ShowOverDue = show;
        rec().DueDate = due;
        QCOMPARE(test(kOverdue), expected);
    }

    void alarmFilter_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("active");
        QTest::addColumn<int>("date");
        QTest::addColumn<int>("time");
        QTest::addColumn<bool>("expected");
        // 23:00 is later than the clock's 10:00, but the earlier date is enough by itself.
        QTest::newRow("yesterday") << "Pending"
                                   << "Yes" << kToday() - 1 << clockOf(23, 0) << true;
        QTest::newRow("today earlier") << "Recurring"
                                       << "Yes" << kToday() << clockOf(9, 0) << true;
        QTest::newRow("today now") << "Pending"
                                   << "Yes" << kToday() << kNow << true;
        QTest::newRow("today later") << "Pending"
                                     << "Yes" << kToday() << clockOf(10, 30) << false;
        // An alarm without a time has time 0, which is never after the clock, so it is due from
        // the start of its day.
        QTest::newRow("today no time") << "Pending"
                                       << "Yes" << kToday() << 0 << true;
        QTest::newRow("tomorrow") << "Pending"
                                  << "Yes" << kToday() + 1 << 0 << false;
        QTest::newRow("alarm off") << "Pending"
                                   << "No" << kToday() - 1 << 0 << false;
        QTest::newRow("complete") << "Complete"
                                  << "Yes" << kToday() - 1 << 0 << false;
    }
    void alarmFilter() {
        QFETCH(QString, status);
        QFETCH(QString, active);
        QFETCH(int, date);
        QFETCH(int, time);
        QFETCH(bool, expected);
        rec().Status = status;
        rec().ActiveAlarm = active;
        rec().AlarmDate = date;
        rec().AlarmTime = time;
        QCOMPARE(test(kAlarmDue), expected);
    }

    void clockMovesBetweenEvaluations() {
        auto fake = std::make_shared<FakeClock>(kToday(), clockOf(8, 0));
        // Kept in a variable so that the test can move the clock after it has been handed over.
        setClock(fake);
        rec().Status = "Pending";
        rec().ActiveAlarm = "Yes";
        rec().AlarmDate = kToday();
        rec().AlarmTime = clockOf(9, 0);
        // Compiled once and evaluated three times: Today() and Clock() must be read at each
        // evaluation and not fixed when compiling.
        const Expression e = Expression::compile(kAlarmDue, symbols_);
        QVERIFY(!e.test());
        fake->set(kToday(), clockOf(9, 0));
        QVERIFY(e.test());
        // The clock shows a later hour than the alarm, but neither "date < Today()" nor "date =<
        // Today()" holds, so the time does not count.
        fake->set(kToday() - 1, clockOf(23, 0)); // the day before: not yet due
        QVERIFY(!e.test());
        // The clock is shared by all tests, so the usual one is put back for those that follow.
        setClock(std::make_shared<FakeClock>(kToday(), kNow));
    }

    void boundVariablesSeenAtNextEvaluation() {
        rec().Status = "Pending";
        rec().ActiveAlarm = "Yes";
        // Yesterday's alarm is due in any case, so only the name decides the results of the staff
        // filter below.
        rec().AlarmDate = kToday() - 1;
        rec().Assigned = "Bob Smith";
        const Expression staff = Expression::compile(kAlarmForStaff, symbols_);
        QVERIFY2(staff.isValid(), qPrintable(staff.error()));
        alarmNameFilter_ = "Bob Smith";
        QVERIFY(staff.test());
        alarmNameFilter_ = "Bob Smith   "; // trailing blanks of the variable ignored
        QVERIFY(staff.test());
        alarmNameFilter_ = "bob smith";
        QVERIFY(!staff.test());
        alarmNameFilter_.clear();
        QVERIFY(!staff.test());
        rec().Assigned.clear(); // a blank scope matches tasks without staff
        QVERIFY(staff.test());
        // Changed in place, not reassigned.
        alarmNameFilter_ = "X";
        QVERIFY(!staff.test());
        // The text becomes a single blank, which equals the blank staff field. The expression must
        // therefore read the variable's characters afresh and keep no copy of them.
        alarmNameFilter_[0] = QChar(' ');
        QVERIFY(staff.test());

        // The variable was bound as "Counter"; names are found whatever their case.
        const Expression counter = Expression::compile("counter = 5", symbols_);
        counter_ = 4;
        QVERIFY(!counter.test());
        counter_ = 5;
        QVERIFY(counter.test());
    }

    void twoStatusFilter() {
        const Expression e = Expression::compile(
            "TOD:status = VarStatusListBox1 or TOD:status = VarStatusListBox2", symbols_);
        QVERIFY(e.isValid());
        status1_ = "On Hold";
        status2_.clear();
        rec().Status = "On Hold";
        QVERIFY(e.test());
        rec().Status = "Pending";
        QVERIFY(!e.test());
        // An empty list box is no wildcard: it matches blank statuses only, as the check with
        // "Pending" just above shows.
        rec().Status.clear(); // a blank second value matches blank statuses
        QVERIFY(e.test());
        status2_ = "Pending";
        rec().Status = "Pending";
        QVERIFY(e.test());
    }

    void dateRangeFilter() {
        const Expression e = Expression::compile("Tod:status = 'Complete' and (Tod:DateComplete "
                                                 ">= VarDueDate1 and Tod:DateComplete =< "
                                                 "VarDueDate2)",
                                                 symbols_);
        QVERIFY(e.isValid());
        // The bound variables hold the packed form of a date, while the record field is given the
        // plain day number; the comparison must bring the two together.
        dueDate1_ = packDate(dayNumberOf(2026, 1, 1));
        dueDate2_ = packDate(dayNumberOf(2026, 1, 31));
        rec().Status = "Complete";
        // Both ends belong to the range, so each is tested together with the day just outside it.
        for (const auto& [day, in] :
             {std::pair{dayNumberOf(2025, 12, 31), false}, std::pair{dayNumberOf(2026, 1, 1), true},
              std::pair{dayNumberOf(2026, 1, 31), true},
              std::pair{dayNumberOf(2026, 2, 1), false}}) {
            rec().DateComplete = day;
            QCOMPARE(e.test(), in);
        }
    }

    void otherFieldTypes() {
        rec().Count = -3;
        // 1250 with 2 places, that is 12.50.
        rec().Amount = Decimal{1250, 2};
        rec().Priority = 2;
        // Above 127, so a byte read with a sign would come out negative and fail.
        rec().Flag = 200;
        notes_ = "line one\r\nline two";
        QVERIFY(test("TOD:Count = -3"));
        QVERIFY(test("TOD:Count < 0"));
        QVERIFY(test("TOD:Amount = 12.5"));
        QVERIFY(test("TOD:Amount > 12.49 and TOD:Amount < 12.51"));
        // The decimal decides the kind of comparison, and the text '12.50' is read as a number.
        QVERIFY(test("TOD:Amount = '12.50'"));
        QVERIFY(test("TOD:Priority = 2"));
        QVERIFY(test("TOD:Flag = 200"));
        QVERIFY(test("TOD:memo = 'line one\r\nline two'"));
        // "line one" takes 8 characters, the line end 2 more and "line " another 5, so "two"
        // starts at 16.
        QVERIFY(test("INSTRING('two', tod:MEMO, 1, 1) = 16"));
        QVERIFY(test("tod:duedate = ''"));
        QVERIFY(test("tod:status = ''"));
        symbols_.bindGetter("Computed", [] { return Value("abc"); });
        QVERIFY(test("computed = 'abc'"));
        Decimal limit{500, 1};
        symbols_.bindDecimal("Limit", &limit);
        QVERIFY(test("limit = 50"));
    }

    void currentThreadsBuffer() {
        // Compiled outside the two contexts and used in both, which works only if the buffer is
        // chosen at evaluation.
        const Expression e = Expression::compile("tod:status = 'Pending'", symbols_);
        {
            ScopedThreadContext t2(2);
            clearRecord();
            rec().Status = "Pending";
        }
        {
            ScopedThreadContext t3(3);
            clearRecord();
            rec().Status = "Complete";
        }
        {
            // Back on thread 2 after thread 3 has written its own record, so a shared buffer would
            // show "Complete" here.
            ScopedThreadContext t2(2);
            QVERIFY(e.test());
        }
        {
            ScopedThreadContext t3(3);
            QVERIFY(!e.test());
        }
    }

    void noImageReadsBlank() {
        SymbolTable s;
        // Neither a record image nor a function for the memo: each field must read as blank or 0
        // without touching the null pointer.
        s.bindRecord(todoLayout(), RecordSource{[] { return nullptr; }, {}});
        const Expression e =
            Expression::compile("tod:status = '' and tod:duedate = 0 and tod:memo = ''", s);
        QVERIFY(e.isValid());
        QVERIFY(e.test());
    }

    void errors_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::newRow("empty") << "" << 1;
        // Positions count from 1. When something is missing at the end, the position is one past
        // the last character: 13 characters here, so 14.
        QTest::newRow("missing value") << "tod:status = " << 14;
        // An open text is reported at its opening quote, not at the end where the closing one was
        // missed.
        QTest::newRow("unterminated text") << "tod:status = 'Pending" << 14;
        QTest::newRow("unclosed parenthesis") << "(tod:status = 'x'" << 18;
        QTest::newRow("unknown field") << "tod:nosuch = 1" << 1;
        QTest::newRow("unknown variable") << "tod:status = VarNothing" << 14;
        QTest::newRow("dangling and") << "1 = 1 and" << 10;
        QTest::newRow("bad character") << "1 # 2" << 3;
        QTest::newRow("unknown function") << "1 = NOSUCH(1)" << 5;
        // A wrong number of arguments is reported at the function's name, while a missing comma is
        // reported at the value found in its place.
        QTest::newRow("too many arguments") << "UPPER(1, 2)" << 1;
        QTest::newRow("too few arguments") << "INSTRING('a')" << 1;
        QTest::newRow("missing comma") << "INSTRING('a' 'b', 1, 1)" << 14;
        QTest::newRow("two values") << "1 2" << 3;
        QTest::newRow("keyword first") << "and 1" << 1;
        QTest::newRow("bad number") << "1.2.3 = 1" << 1;
        QTest::newRow("stray parenthesis") << ")" << 1;
        // The expression is complete after 7 characters, so the second closing parenthesis at 8 is
        // the error.
        QTest::newRow("extra parenthesis") << "(1 = 1))" << 8;
        QTest::newRow("operator first") << "= 1" << 1;
    }
    void errors() {
        QFETCH(QString, text);
        QFETCH(int, position);
        const Expression e = Expression::compile(text, symbols_);
        QVERIFY(!e.isValid());
        QVERIFY(!e.error().isEmpty());
        QCOMPARE(e.errorPosition(), position);
        // An expression that failed to compile may still be evaluated: it tests false and yields
        // 0, so a caller that does not check gets a filter nothing passes.
        QVERIFY(!e.test());
        QCOMPARE(e.evaluate(), Value(0));
    }

    // Filters can come from descriptions and locators: no text may bring the program down.
    void randomTextsNeverCrash() {
        // Whole operands are mixed with broken pieces, such as a single quote and calls left open,
        // to reach the error paths as well as valid texts.
        const QStringList pieces = {"tod:status", "TOD:DueDate", "AlarmNameFilter",
                                    "=",          "<>",          "=<",
                                    ">=",         "<",           "'x'",
                                    "''",         "'",           "(",
                                    ")",          "and",         "OR",
                                    "not",        "INSTRING(",   "UPPER(",
                                    "Today()",    "clock()",     ",",
                                    "1",          "-",           "2.5",
                                    "#",          "tod:memo",    "nosuch",
                                    " "};
        // A fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator rng(4711);
        int valid = 0;
        for (int n = 0; n < 20000; ++n) {
            QString text;
            // From 0 to 11 pieces, so the empty text occurs too.
            const int len = int(rng.bounded(12));
            for (int i = 0; i < len; ++i)
                text += pieces[int(rng.bounded(int(pieces.size())))] + ' ';
            const Expression e = Expression::compile(text, symbols_);
            QVERIFY(e.isValid() == e.error().isEmpty());
            if (!e.isValid()) {
                // The upper limit is one past the end, where errors about something missing are
                // reported.
                QVERIFY(e.errorPosition() >= 1 && e.errorPosition() <= text.size() + 1);
            } else {
                ++valid;
                (void)e.test();
                (void)e.evaluate();
            }
        }
        // Makes sure that enough of the texts compile for test() and evaluate() to be exercised
        // and not only the compiler.
        QVERIFY(valid > 100);
    }

    void deepNestingIsRefused() {
        // Nesting this deep must end in an error message and not use up the stack.
        const QString deep = QString(5000, '(') + "1" + QString(5000, ')');
        const Expression e = Expression::compile(deep, symbols_);
        QVERIFY(!e.isValid());
        QVERIFY(e.error().contains("nested"));
        // A chain of "not" nests as well, without any parenthesis, so it needs the same limit.
        const Expression nots = Expression::compile(QString("not ").repeated(5000) + "1", symbols_);
        QVERIFY(!nots.isValid());
        // Fifty levels must still be accepted, so the limit may not be drawn too tightly.
        const Expression ok =
            Expression::compile(QString(50, '(') + "1" + QString(50, ')'), symbols_);
        QVERIFY(ok.test());
    }

    // A value is data, never expression text: a variable holding expression syntax is a text.
    void valuesAreNeverParsed() {
        // Put between quotes in the text of the filter, this value would add "or '1' = '1'" and
        // match every record.
        alarmNameFilter_ = "x' or '1' = '1";
        rec().Assigned = "nobody";
        QVERIFY(!test("tod:assigned = AlarmNameFilter"));
        alarmNameFilter_ = "nobody";
        QVERIFY(test("tod:assigned = AlarmNameFilter"));
    }

    void countingWalkAllocatesNothing() {
        rec().Status = "Pending";
        rec().ShowOverDue = "Show";
        rec().ActiveAlarm = "Yes";
        rec().Assigned = "Bob Smith";
        alarmNameFilter_ = "Bob Smith";
        const Expression overdue = Expression::compile(kOverdue, symbols_);
        const Expression staff = Expression::compile(kAlarmForStaff, symbols_);
        // The way a locator searches: both sides go through UPPER, whose results must not need the
        // heap either.
        const Expression locator = Expression::compile(
            "INSTRING(UPPER(AlarmNameFilter), UPPER(tod:assigned), 1, 1)", symbols_);
        QVERIFY(overdue.isValid() && staff.isValid() && locator.isValid());
        (void)overdue.test(); // first evaluation may fill caches
        (void)staff.test();
        (void)locator.test();
        QElapsedTimer timer;
        timer.start();
        int passed = 0;
        int a = 0, b = 0, c = 0;
        // Set to zero after compiling and the first evaluations, so only the loop is measured. The
        // loop itself must do nothing that allocates.
        allocations = 0;
        countAllocations = true;
        for (int i = 0; i < 100000; ++i) {
            // The dates run from 50000 days before today to 49999 days after it, so both the
            // passing and the failing path are walked.
            rec().DueDate = kToday() - 50000 + i;
            rec().AlarmDate = kToday() - 50000 + i;
            a += overdue.test() ? 1 : 0;
            b += staff.test() ? 1 : 0;
            c += locator.test() ? 1 : 0;
        }
        // Switched off before the checks, as Qt Test may allocate while comparing and reporting.
        countAllocations = false;
        passed = a + b + c;
        QCOMPARE(allocations.load(), 0L);
        // The counter does see allocations: a computed text is copied at each evaluation.
        symbols_.bindGetter("Computed", [] { return Value(QString(40, 'x')); });
        // Compiled after the getter has been bound, since an unknown name is a compile error.
        const Expression computed = Expression::compile("computed = ''", symbols_);
        countAllocations = true;
        (void)computed.test();
        countAllocations = false;
        QVERIFY(allocations.load() > 0);
        // i from 0 to 50000 gives a date up to and including today, which makes 50001 passes.
        QCOMPARE(a, 50001);
        // The same count, because the alarm time was cleared to 0 and so today's alarm is already
        // due at 10:00.
        QCOMPARE(b, 50001);
        // The name does not change in the loop, so the locator matches on each pass.
        QCOMPARE(c, 100000);
        QCOMPARE(passed, 200002);
        // The limit covers all 300000 evaluations together, and the message shows the time taken.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    }
};

// No windows are used here, so an application object without a user interface is enough.
QTEST_GUILESS_MAIN(TestExpression)
#include "tst_expression.moc"
