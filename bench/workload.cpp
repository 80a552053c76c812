#include "bench/workload.h"

#include <QStringList>

#include <cstdint>

namespace bench {

namespace {

// A small generator of its own, so that every platform makes the same month.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : m_s(seed) {}
    std::uint32_t next()
    {
        m_s = m_s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_s >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }

private:
    std::uint64_t m_s;
};

struct ClassDef {
    const char *name;
    QVector<const char *> remarks; // what is typed for this class
    int lo, hi;                    // amount range in yen
    int weight;                    // how often the class is used
};

const QVector<ClassDef> &expenseDefs()
{
    static const QVector<ClassDef> defs = {
        {"食費",
         {"スーパー　まとめ買い", "コンビニ", "パン屋", "八百屋", "牛乳・卵", "お米５ｋｇ", "ﾄﾞﾗｯｸﾞｽﾄｱ 食品",
          "生協の宅配"},
         98,
         8500,
         30},
        {"外食費",
         {"昼食　社員食堂", "ランチ", "そば屋", "ファミレス", "喫茶店", "居酒屋（会社の飲み会）", "回転寿司"},
         380,
         6000,
         14},
        {"日用品",
         {"洗剤・柔軟剤", "ティッシュ", "トイレットペーパー", "１００円ショップ", "電池", "ゴミ袋"},
         108,
         3000,
         10},
        {"光熱費", {"電気代", "ガス代", "水道代（２か月分）", "灯油"}, 1800, 14000, 3},
        {"通信費", {"携帯電話", "インターネット回線", "切手・はがき", "宅配便"}, 84, 9800, 3},
        {"交通費", {"定期券", "バス", "タクシー", "ガソリン", "駐車場", "高速道路"}, 170, 12000, 8},
        {"医療費", {"内科", "歯医者", "薬局（処方せん）", "目薬", "整骨院"}, 300, 7000, 3},
        {"衣服費", {"靴下", "ワイシャツ", "子供服", "クリーニング", "冬物コート"}, 500, 25000, 3},
        {"趣味・娯楽", {"本", "映画", "雑誌", "ゲーム", "日帰り温泉", "美術館"}, 400, 9000, 6},
        {"交際費", {"お祝い（結婚式）", "手土産", "お見舞い", "会費", "お香典"}, 1000, 30000, 3},
    };
    return defs;
}

const QVector<ClassDef> &incomeDefs()
{
    static const QVector<ClassDef> defs = {
        {"給与", {"基本給", "残業代", "通勤手当"}, 180000, 320000, 2},
        {"賞与", {"夏のボーナス", "冬のボーナス"}, 300000, 600000, 1},
        {"副業", {"原稿料", "ﾌﾘﾏｱﾌﾟﾘ売上", "翻訳の謝礼"}, 1000, 50000, 2},
        {"利息・配当", {"普通預金利息", "株式配当金"}, 1, 8000, 1},
        {"臨時収入", {"お年玉", "払い戻し", "ポイント還元", "ご祝儀のお返し"}, 500, 30000, 2},
    };
    return defs;
}

// Where it was bought, added to a remark now and then.
const char *const kPlaces[]
    = {"駅前", "本町店", "イオン", "通販", "西口", "商店街", "実家の近く", "会社の帰り", "ｾﾌﾞﾝ", "まるやす"};

QString u(const char *s)
{
    return QString::fromUtf8(s);
}

int pick(Dice &d, const QVector<ClassDef> &defs)
{
    int total = 0;
    for (const ClassDef &c : defs)
        total += c.weight;
    int r = d.below(total);
    for (int i = 0; i < defs.size(); ++i) {
        r -= defs.at(i).weight;
        if (r < 0)
            return i;
    }
    return 0;
}

QString remark(Dice &d, const ClassDef &c)
{
    const int r = d.below(10);
    if (r < 2)
        return QString(); // a fifth of the entries carry no remark
    QString s = u(c.remarks.at(d.below(c.remarks.size())));
    if (r < 5)
        s += QChar(0x3000) + u(kPlaces[d.below(10)]);
    return s;
}

} // namespace

QDate Today()
{
    return QDate(2024, 5, 10);
}

void SetUpClasses(pinora::Ledger &L)
{
    L.ExpenseClasses.clear();
    L.IncomeClasses.clear();
    for (const ClassDef &c : expenseDefs())
        L.ExpenseClasses.append({u(c.name), {}});
    for (const ClassDef &c : incomeDefs())
        L.IncomeClasses.append({u(c.name), {}});
}

QVector<pinora::Entry> MakeMonth(int rows)
{
    using pinora::Entry;
    Dice d(0x5eed0000u + static_cast<std::uint64_t>(rows));
    const int days = rows > kPlanRows ? rows - kPlanRows : 0;
    const int plans = rows - days;

    // The period 25 April - 24 May: the day numbers in calendar order.
    QVector<int> period;
    for (int i = kStartDay; i <= 30; ++i)
        period.append(i);
    for (int i = 1; i < kStartDay; ++i)
        period.append(i);

    QVector<Entry> out;
    out.reserve(rows);
    QVector<qint64> classTotal(expenseDefs().size() + incomeDefs().size(), 0);
    // The last day of the period is the busiest: the card statement and the
    // receipts of the month are taken in there at once (a real month had
    // 9,282 of its rows on such a day), kLastDayShare of the day entries.
    const int burst = int(qint64(days) * kLastDayShare / 100);
    const int daily = days - burst;
    const int dailyDays = period.size() - 1;
    for (int i = 0; i < days; ++i) {
        // Entries come roughly in date order, as they are typed day by day,
        // over the days before the last; then the last day's all at once.
        Entry e;
        const int spread = qMin(dailyDays - 1, int(qint64(i) * dailyDays / qMax(1, daily)) + d.below(2));
        e.Day = period.at(i < daily ? spread : dailyDays);
        const bool income = d.below(100) < 6;
        const QVector<ClassDef> &defs = income ? incomeDefs() : expenseDefs();
        const int c = pick(d, defs);
        const ClassDef &def = defs.at(c);
        e.IorE = income ? pinora::KindIncome() : pinora::KindExpense();
        e.Clas = u(def.name);
        const int yen = d.between(def.lo, def.hi);
        e.Money = income ? yen : -yen;
        e.Remarks = remark(d, def);
        classTotal[income ? expenseDefs().size() + c : c] += e.Money;
        out.append(e);
    }

    // Fifty plan rows: every class at least once, some narrowed to a remark,
    // sized a little above what the month will use so that most of them
    // stay open to the end of the table.
    QVector<Entry> plan;
    for (int p = 0; p < plans; ++p) {
        const int all = expenseDefs().size() + incomeDefs().size();
        const int c = p < all ? p : d.below(all);
        const bool income = c >= expenseDefs().size();
        const ClassDef &def = income ? incomeDefs().at(c - expenseDefs().size()) : expenseDefs().at(c);
        Entry e;
        e.Day = 0;
        e.IorE = income ? pinora::KindIncome() : pinora::KindExpense();
        e.Clas = u(def.name);
        if (p >= all)
            e.Remarks = u(def.remarks.at(d.below(def.remarks.size())));
        const qint64 expected = classTotal.at(c) + (income ? 10000 : -10000);
        const qint64 amount = expected + expected / 10;
        e.Money = static_cast<qint32>(qBound(qint64(-1000000000), amount, qint64(1000000000)));
        plan.append(e);
    }
    // The plan rows lie among the entries, as they are added over the month.
    // Spread over the entries as they were before the first insertion, so
    // that every place is within the table (at + p is at most its size).
    const qint64 entries = out.size();
    for (int p = 0; p < plan.size(); ++p) {
        const int at = int(qint64(p) * entries / plan.size());
        out.insert(at + p, plan.at(p));
    }
    return out;
}

void FillLedger(pinora::Ledger &L, int rows, const QString &dir)
{
    L.ProgramDir = dir;
    L.MonthStartDay = kStartDay;
    L.CurrentDate = Today();
    L.RemarksAutoRead = false;
    SetUpClasses(L);
    L.EntryTable = MakeMonth(rows);
    L.Modified = false;
    L.LoadedFileDamaged = false;
}

} // namespace bench
