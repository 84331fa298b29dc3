#include "zazemi.h"

namespace {

constexpr Zazemi krs_vzhled("Krásný vzhled", {2, 4});
constexpr Zazemi des_vzhled("Děsivý vzhled", {2, 4});
constexpr Zazemi mil_vzhled("Milý vzhled", {2, 4});
constexpr Zazemi vaz_vzhled("Vážný vzhled", {2, 4});
constexpr Zazemi bystre_smysly("Bystré smysly", {1, 2, 3});
constexpr Zazemi okultace("Okultace", {1, 2, 3});
constexpr Zazemi obourucnost("Obouručnost", {3, 5});
constexpr Zazemi obr("Obr", {3});
constexpr Zazemi rychle_reakce("Rychlé reakce", {1, 2, 3});
constexpr Zazemi odl_metabolismus("Odolný metabolismus", {2, 4});
constexpr Zazemi spanek("Lehký spánek", {3});
constexpr Zazemi prah_bolesti("Vysoký práh bolesti", {2, 4});
constexpr Zazemi tuc_vzhled("Tuctový vzhled", {2});
constexpr Zazemi umel_genius("Umělecký genius", {2, 4});
constexpr Zazemi fotograf_pamet("Fotografická paměť", {4});
constexpr Zazemi sloz_temp("Složený temperament", {3, 5});

constexpr Zazemi ubh_vzhled("Ubohý vzhled", {2, 4});
constexpr Zazemi osk_vzhled("Ošklivý vzhled", {2, 4});
constexpr Zazemi nev_vzhled("Nevrlý vzhled", {2, 4});
constexpr Zazemi sms_vzhled("Směšný vzhled", {2, 4});
constexpr Zazemi psych_poruch("Psychická porucha", {4});
constexpr Zazemi sterilita("Sterilita", {1, 2, 3});
constexpr Zazemi fyz_citlivost("Fyzická přecitlivělost", {3});
constexpr Zazemi cit_metabolismus("Citlivý metabolismus", {3});
constexpr Zazemi atyp_vzhled("Atypický vzhled", {2});
constexpr Zazemi zraneni("Trvalé zranění", {4});
constexpr Zazemi trpaslik("Trpaslík", {3});
constexpr Zazemi negramot("Negramotný", {3});
constexpr Zazemi vada_reci("Vada řeči", {2, 4});
constexpr Zazemi spatny_zrak("Vada zraku", {3, 5});
constexpr Zazemi mrzak("Mrzák", {3});
constexpr Zazemi hluchota("Vada sluchu", {1, 3});
constexpr Zazemi obezita("Obezita", {1, 3});
constexpr Zazemi zavislost("Závislost", {1, 3, 5});

constexpr std::array<Zazemi, 16> nadani = {
    krs_vzhled,    des_vzhled,       mil_vzhled,     vaz_vzhled,
    bystre_smysly, okultace,         obourucnost,    obr,
    rychle_reakce, odl_metabolismus, spanek,         prah_bolesti,
    tuc_vzhled,    umel_genius,      fotograf_pamet, sloz_temp,
};

constexpr std::array<Zazemi, 18> vady = {
    ubh_vzhled, osk_vzhled,    nev_vzhled,       sms_vzhled,  psych_poruch,
    sterilita,  fyz_citlivost, cit_metabolismus, atyp_vzhled, zraneni,
    trpaslik,   negramot,      vada_reci,        spatny_zrak, mrzak,
    hluchota,   obezita,       zavislost,
};

}  // namespace

const Rada<Zazemi> nadani_seznam(nadani.data(), nadani.size());
const Rada<Zazemi> vady_seznam(vady.data(), vady.size());
