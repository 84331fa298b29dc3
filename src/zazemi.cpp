#include "zazemi.h"

#include <algorithm>
#include <functional>

Zazemi::Zazemi(std::string_view jmeno, std::initializer_list<int> body)
    : jmeno_(jmeno), body_(body) {
  std::sort(body_.begin(), body_.end(), std::greater<>());
}

namespace {

const Zazemi krs_vzhled("Krásný vzhled", {2, 4});
const Zazemi des_vzhled("Děsivý vzhled", {2, 4});
const Zazemi mil_vzhled("Milý vzhled", {2, 4});
const Zazemi vaz_vzhled("Vážný vzhled", {2, 4});
const Zazemi bystre_smysly("Bystré smysly", {1, 2, 3});
const Zazemi okultace("Okultace", {1, 2, 3});
const Zazemi obourucnost("Obouručnost", {3, 5});
const Zazemi obr("Obr", {3});
const Zazemi rychle_reakce("Rychlé reakce", {1, 2, 3});
const Zazemi odl_metabolismus("Odolný metabolismus", {2, 4});
const Zazemi spanek("Lehký spánek", {3});
const Zazemi prah_bolesti("Vysoký práh bolesti", {2, 4});
const Zazemi tuc_vzhled("Tuctový vzhled", {2});
const Zazemi umel_genius("Umělecký genius", {2, 4});
const Zazemi fotograf_pamet("Fotografická paměť", {4});
const Zazemi sloz_temp("Složený temperament", {3, 5});

const Zazemi ubh_vzhled("Ubohý vzhled", {2, 4});
const Zazemi osk_vzhled("Ošklivý vzhled", {2, 4});
const Zazemi nev_vzhled("Nevrlý vzhled", {2, 4});
const Zazemi sms_vzhled("Směšný vzhled", {2, 4});
const Zazemi psych_poruch("Psychická porucha", {4});
const Zazemi sterilita("Sterilita", {1, 2, 3});
const Zazemi fyz_citlivost("Fyzická přecitlivělost", {3});
const Zazemi cit_metabolismus("Citlivý metabolismus", {3});
const Zazemi atyp_vzhled("Atypický vzhled", {2});
const Zazemi zraneni("Trvalé zranění", {4});
const Zazemi trpaslik("Trpaslík", {3});
const Zazemi negramot("Negramotný", {3});
const Zazemi vada_reci("Vada řeči", {2, 4});
const Zazemi spatny_zrak("Vada zraku", {3, 5});
const Zazemi mrzak("Mrzák", {3});
const Zazemi hluchota("Vada sluchu", {1, 3});
const Zazemi obezita("Obezita", {1, 3});
const Zazemi zavislost("Závislost", {1, 3, 5});

}  // namespace

const std::vector<Zazemi> nadani_seznam = {
    krs_vzhled,    des_vzhled,       mil_vzhled,     vaz_vzhled,
    bystre_smysly, okultace,         obourucnost,    obr,
    rychle_reakce, odl_metabolismus, spanek,         prah_bolesti,
    tuc_vzhled,    umel_genius,      fotograf_pamet, sloz_temp,
};

const std::vector<Zazemi> vady_seznam = {
    ubh_vzhled, osk_vzhled,    nev_vzhled,       sms_vzhled,  psych_poruch,
    sterilita,  fyz_citlivost, cit_metabolismus, atyp_vzhled, zraneni,
    trpaslik,   negramot,      vada_reci,        spatny_zrak, mrzak,
    hluchota,   obezita,       zavislost,
};
