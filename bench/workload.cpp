// SPDX-License-Identifier: GPL-3.0-or-later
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
        {"住居費", {"家賃", "管理費", "更新料", "火災保険"}, 5000, 90000, 1},
        {"保険料", {"生命保険", "医療保険", "自動車保険", "学資保険"}, 2000, 30000, 1},
        {"教育費", {"塾", "教材", "給食費", "修学旅行積立", "参考書"}, 500, 40000, 2},
        {"子供費", {"おもちゃ", "おやつ", "習い事（水泳）", "おむつ", "絵本"}, 200, 12000, 4},
        {"車両費", {"車検", "オイル交換", "タイヤ", "洗車", "自動車税"}, 800, 80000, 1},
        {"美容費", {"美容院", "化粧品", "床屋", "ネイル"}, 800, 12000, 2},
        {"家具家電", {"電子レンジ", "照明器具", "カーテン", "掃除機", "収納ケース"}, 1000, 60000, 1},
        {"ペット", {"ドッグフード", "動物病院", "猫砂", "トリミング"}, 400, 15000, 2},
        {"嗜好品", {"たばこ", "ビール", "ワイン", "コーヒー豆"}, 200, 5000, 4},
        {"書籍", {"文庫本", "漫画", "専門書", "新聞代"}, 300, 6000, 2},
        {"旅行", {"新幹線", "ホテル", "旅館", "お土産", "レンタカー"}, 1000, 80000, 1},
        {"冠婚葬祭", {"ご祝儀", "香典", "お供え", "喪服のクリーニング"}, 3000, 50000, 1},
        {"税金", {"住民税", "固定資産税", "国民年金", "国民健康保険"}, 3000, 60000, 1},
        {"手数料", {"振込手数料", "ATM手数料", "年会費", "送料"}, 110, 1100, 2},
        {"寄付", {"募金", "ふるさと納税", "町内会費"}, 500, 30000, 1},
        {"園芸", {"花の苗", "肥料", "植木鉢", "種"}, 200, 4000, 1},
        {"スポーツ", {"ジム月会費", "ランニングシューズ", "プール", "ゴルフ練習場"}, 500, 15000, 2},
        {"家事代行", {"ハウスクリーニング", "エアコン掃除", "布団乾燥"}, 3000, 20000, 1},
        {"雑費", {"コインランドリー", "傘", "印鑑", "写真プリント", "合鍵"}, 100, 3000, 3},
        {"予備費", {"立替", "返金待ち", "不明"}, 100, 10000, 1},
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
        {"児童手当", {"児童手当（４か月分）"}, 40000, 60000, 1},
        {"年金", {"企業年金", "個人年金"}, 20000, 80000, 1},
        {"還付金", {"医療費控除の還付", "税の還付", "保険の解約返戻金"}, 1000, 50000, 1},
        {"売却", {"古本の買取", "家電の下取り", "リサイクルショップ"}, 100, 20000, 1},
        {"家族から", {"仕送り", "立替の返済", "お小遣い"}, 1000, 50000, 1},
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

// Where else a remark is told apart: a note now and then.
const char *const kNotes[] = {"（特売）", "（カード）", "（現金）", "（ポイント使用）", "（２人分）"};

// The k-th different remark of a class (k below kRemarksPerClass): its own
// words, then with a place, then with a place and a note.
QString nthRemark(const ClassDef &c, int k)
{
    const int words = c.remarks.size();
    QString s = u(c.remarks.at(k % words));
    const int more = k / words; // 0: the words alone
    if (more > 0)
        s += QChar(0x3000) + u(kPlaces[(more - 1) % 10]);
    if (more > 10)
        s += u(kNotes[((more - 1) / 10 - 1) % 5]);
    return s;
}

// A fifth of the entries carry no remark; the others mostly the class's
// few usual ones, now and then any of its kRemarksPerClass, so that a year
// of months meets nearly all of them.
QString remark(Dice &d, const ClassDef &c)
{
    const int r = d.below(10);
    if (r < 2)
        return QString();
    if (r < 7)
        return nthRemark(c, d.below(c.remarks.size()));
    return nthRemark(c, d.below(kRemarksPerClass));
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

QVector<pinora::Entry> MakeMonth(int rows, int month)
{
    using pinora::Entry;
    Dice d(0x5eed0000u + static_cast<std::uint64_t>(rows) + (static_cast<std::uint64_t>(month) << 32));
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

    // The plan rows: the most used classes, some narrowed to a remark,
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
