// Places: states, municipalities (by IBGE code) and the street and district registers of addresses.
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/SQLDataSet.h"
#include "framework/suite/SuiteDados.h"
#include "framework/suite/SuiteRecurso.h"

// State register, keyed in practice by the two-letter SIGLAESTADO that municipalities and
// addresses refer to. ConfigurarAutoValor cleans the abbreviation and ValidarDado judges it as it
// stands, without trimming again, so a value such as "SP " passes only once it has been cleaned.
class TnMobDMEstado : public TnDM<TnMobDMEstado>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoCadastro(L("ESTADO"), L("Estados"), L("TnMobDCEstado"), L("30 Localidades"), 10);
        r.Campo(L("SIGLAESTADO")).Label(L("UF"));
        r.Campo(L("NOMEESTADO")).Label(L("Nome"));
        r.Campo(L("CODIGOIBGE")).Label(L("Código IBGE"));
        r.Campo(L("ESTADOBRASIL")).Label(L("Estado do Brasil")).Combo({L("Não=0"), L("Sim=1")});
        r.Campo(L("CODIGOPAIS")).Label(L("País"));
        r.Campo(L("MASCINSCRESTAD")).Label(L("Máscara Inscrição Estadual"));
        return r;
    }
    // A new state starts as Brazilian, which means the IBGE code is demanded in ValidarDado until
    // the user switches ESTADOBRASIL to 0.
    void nClientDataSetAfterInsert() override
    {
        TnDMClientDataSet::nClientDataSetAfterInsert();
        Campo(L("ESTADOBRASIL"))->SetAsInteger(1);
    }
    // The abbreviation is rewritten only in the call that brings no field; calls made for a
    // particular field get the base behaviour and nothing more.
    void ConfigurarAutoValor(TnField *sender) override
    {
        TnDMClientDataSet::ConfigurarAutoValor(sender);
        if (!sender)
            Campo(L("SIGLAESTADO"))->SetAsString(Campo(L("SIGLAESTADO"))->AsString().trimmed().toUpper());
    }
    // A state of Brazil has a two-letter code and the 2-digit IBGE code of its region and number.
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        const QString uf = Campo(L("SIGLAESTADO"))->AsString();
        // The length is tested first because the two index accesses need both characters to exist.
        // "S1" and "SPX" are refused; letter case is not looked at here.
        if (uf.size() != 2 || !uf[0].isLetter() || !uf[1].isLetter())
            throw EnField(L("SIGLAESTADO"), L("Sigla do estado inválida."));
        const TnField *ibge = Campo(L("CODIGOIBGE"));
        // Both bounds are inclusive: 11 and 53 pass, 10 and 54 do not. With ESTADOBRASIL at 0 the
        // whole test is skipped, so a foreign state may leave the code empty.
        if (Campo(L("ESTADOBRASIL"))->AsInteger() == 1 &&
            (ibge->IsNull() || ibge->AsInteger() < 11 || ibge->AsInteger() > 53))
            throw EnField(L("CODIGOIBGE"), L("Código IBGE do estado inválido."));
    }
};
KALVO_REGISTER_CLASS(TnMobDMEstado);

// A municipality: CODIGOMUNICIPIO is its 7-digit IBGE code, whose first two
// digits are its state's; CODIGOMUNIC, CODIGORAIS and CODIGOFEDERAL follow
// from it unless given.
class TnMobDMMunicipio : public TnDM<TnMobDMMunicipio>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r =
            nSuiteRecursoCadastro(L("MUNICIPIO"), L("Municípios"), L("TnMobDCMunicipio"), L("30 Localidades"), 20);
        r.Campo(L("SIGLAESTADO")).Label(L("UF")).Lookup(L("TnMobDCEstado"), L("SIGLAESTADO"), L("NOMEESTADO"));
        r.Campo(L("CODIGOMUNICIPIO")).Label(L("Código IBGE"));
        r.Campo(L("NOMEMUNIC")).Label(L("Nome"));
        // Optional on the form although it is half of the key, because ConfigurarAutoValor derives
        // it from the IBGE code when it is left empty.
        r.Campo(L("CODIGOMUNIC")).Label(L("Código no Estado")).Requerido(false);
        r.Campo(L("CODIGORAIS")).Label(L("Código RAIS"));
        r.Campo(L("CODIGOFEDERAL")).Label(L("Código Federal"));
        r.Campo(L("CODIGOESTAD")).Label(L("Código Estadual"));
        r.Campo(L("CODIGOSECUND")).Label(L("Código Secundário"));
        r.Campo(L("VALORMINISSRETIDO")).Label(L("Valor Mínimo ISS Retido"));
        r.Campo(L("INTEGRARNFSEAPITERC")).Label(L("NFS-e por Integrador")).Combo({L("Não=0"), L("Sim=1")});
        return r;
    }
    // The key is the state plus the code within the state, not the IBGE code, even though
    // addresses refer to a municipality by the latter.
    QString ChavePrimaria() const override { return L("SIGLAESTADO;CODIGOMUNIC"); }
    void nClientDataSetAfterInsert() override
    {
        TnDMClientDataSet::nClientDataSetAfterInsert();
        Campo(L("INTEGRARNFSEAPITERC"))->SetAsInteger(0);
    }
    // Fills the dependent codes from the IBGE code in the call without a field. Values already
    // present are kept, so a code typed by hand survives, and a later change of CODIGOMUNICIPIO
    // does not refresh codes filled earlier.
    void ConfigurarAutoValor(TnField *sender) override
    {
        TnDMClientDataSet::ConfigurarAutoValor(sender);
        if (sender)
            return;
        Campo(L("SIGLAESTADO"))->SetAsString(Campo(L("SIGLAESTADO"))->AsString().trimmed().toUpper());
        const TnField *ibge = Campo(L("CODIGOMUNICIPIO"));
        // Nothing can be derived without the IBGE code; ValidarDado then reads the null as 0 and
        // refuses the record.
        if (ibge->IsNull())
            return;
        // Both take the full seven-digit code: 3550308 is copied unchanged into each one that is
        // still null.
        for (const char *f : {"CODIGORAIS", "CODIGOFEDERAL"})
            if (Campo(L(f))->IsNull())
                Campo(L(f))->SetAsInteger(ibge->AsInteger());
        // Unlike the two codes above, this one holds the code within the state, so it goes through
        // nSuiteDados instead of being copied.
        if (Campo(L("CODIGOMUNIC"))->IsNull())
            Campo(L("CODIGOMUNIC"))->SetAsInteger(nSuiteDados::CodigoMunicDoIBGE(ibge->AsInteger()));
    }
    // The state is settled before the municipality because its IBGE code is what the
    // municipality's first two digits are compared with.
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        const QString uf = Campo(L("SIGLAESTADO"))->AsString().trimmed().toUpper();
        if (uf.isEmpty())
            throw EnField(L("SIGLAESTADO"), L("Informe o estado."));
        // Three outcomes matter below: a null result counts as a state that is not registered, an
        // empty one switches off the comparison of digits, and anything else must match the
        // municipality.
        const QVariant ufIbge =
            nDMSQLDataSet::PegarValorCampo(L("ESTADO"), L("CODIGOIBGE"), L("SIGLAESTADO = ?"), {uf});
        if (ufIbge.isNull())
            throw EnField(L("SIGLAESTADO"), L("Estado \"%1\" não cadastrado.").arg(uf));
        const TnField *ibge = Campo(L("CODIGOMUNICIPIO"));
        const int codigo = ibge->IsNull() ? 0 : ibge->AsInteger();
        // The range guarantees seven digits, so dividing by 100000 leaves the first two: 3550308
        // gives 35 and fits a state whose code is 35, while 3304557 gives 33 and is refused there.
        if (codigo < 1000000 || codigo > 9999999 || (!ufIbge.toString().isEmpty() && codigo / 100000 != ufIbge.toInt()))
            throw EnField(L("CODIGOMUNICIPIO"), L("Código IBGE do município inválido para o estado \"%1\".").arg(uf));
        if (Campo(L("NOMEMUNIC"))->AsString().trimmed().isEmpty())
            throw EnField(L("NOMEMUNIC"), L("Informe o nome do município."));
    }
};
KALVO_REGISTER_CLASS(TnMobDMMunicipio);

// Browse behind the UF lookups of municipalities and addresses, which take SIGLAESTADO from it and
// show NOMEESTADO. It sets no captions of its own.
class TnMobDCEstado : public TnDM<TnMobDCEstado>
{
  public:
    static TnRecursoDM Recurso()
    {
        return nSuiteRecursoConsulta(L("ESTADO"), L("Consulta de Estados"), L("TnMobDMEstado"));
    }
};
KALVO_REGISTER_CLASS(TnMobDCEstado);

// Municipalities by state and name.
class TnMobDCMunicipio : public TnDM<TnMobDCMunicipio>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoConsulta(L("MUNICIPIO"), L("Consulta de Municípios"), L("TnMobDMMunicipio"));
        r.Campo(L("SIGLAESTADO")).Label(L("UF"));
        r.Campo(L("NOMEMUNIC")).Label(L("Nome"));
        r.Campo(L("CODIGOMUNICIPIO")).Label(L("Código IBGE"));
        r.Campo(L("CODIGOMUNIC")).Label(L("Código no Estado"));
        return r;
    }
    // Must stay equal to the key of TnMobDMMunicipio, so that a row chosen here names one record
    // there.
    QString ChavePrimaria() const override { return L("SIGLAESTADO;CODIGOMUNIC"); }
};
KALVO_REGISTER_CLASS(TnMobDCMunicipio);

// Street types such as a street or an avenue. There are no checks beyond those of the base class,
// and the code is numbered automatically.
class TnMobDMTipoLogradouro : public TnDM<TnMobDMTipoLogradouro>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoCadastro(L("TIPOLOGRADOURO"), L("Tipos de Logradouro"), L("TnMobDCTipoLogradouro"),
                                              L("30 Localidades"), 30);
        r.Campo(L("CODIGOTIPOLOGRAD")).Label(L("Código")).AutoIncrementar();
        r.Campo(L("DESCRTIPOLOGRAD")).Label(L("Descrição"));
        return r;
    }
};
KALVO_REGISTER_CLASS(TnMobDMTipoLogradouro);

class TnMobDCTipoLogradouro : public TnDM<TnMobDCTipoLogradouro>
{
  public:
    static TnRecursoDM Recurso()
    {
        return nSuiteRecursoConsulta(L("TIPOLOGRADOURO"), L("Consulta de Tipos de Logradouro"),
                                     L("TnMobDMTipoLogradouro"));
    }
};
KALVO_REGISTER_CLASS(TnMobDCTipoLogradouro);

// Street names, shared by the addresses that point at them. The type column is spelled
// CODIGOTIPOLOGRADORO here but CODIGOTIPOLOGRAD in TIPOLOGRADOURO, so a join has to name both.
class TnMobDMLogradoro : public TnDM<TnMobDMLogradoro>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r =
            nSuiteRecursoCadastro(L("LOGRADORO"), L("Logradouros"), L("TnMobDCLogradoro"), L("30 Localidades"), 40);
        r.Campo(L("CODIGOLOGRADORO")).Label(L("Código")).AutoIncrementar();
        r.Campo(L("CODIGOTIPOLOGRADORO")).Label(L("Tipo"));
        r.Campo(L("NOMELOGRADORO")).Label(L("Nome"));
        return r;
    }
};
KALVO_REGISTER_CLASS(TnMobDMLogradoro);

// Lookup source for the street of an address: TnMobDMEndereco names this class by string and reads
// CODIGOLOGRADORO and NOMELOGRADORO from it.
class TnMobDCLogradoro : public TnDM<TnMobDCLogradoro>
{
  public:
    static TnRecursoDM Recurso()
    {
        return nSuiteRecursoConsulta(L("LOGRADORO"), L("Consulta de Logradouros"), L("TnMobDMLogradoro"));
    }
};
KALVO_REGISTER_CLASS(TnMobDCLogradoro);

// Districts stand alone: the form ties them to no municipality, so one row can serve addresses in
// different cities.
class TnMobDMBairro : public TnDM<TnMobDMBairro>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoCadastro(L("BAIRRO"), L("Bairros"), L("TnMobDCBairro"), L("30 Localidades"), 50);
        r.Campo(L("CODIGOBAIRRO")).Label(L("Código")).AutoIncrementar();
        r.Campo(L("NOMEBAIRRO")).Label(L("Nome"));
        return r;
    }
};
KALVO_REGISTER_CLASS(TnMobDMBairro);

class TnMobDCBairro : public TnDM<TnMobDCBairro>
{
  public:
    static TnRecursoDM Recurso()
    {
        return nSuiteRecursoConsulta(L("BAIRRO"), L("Consulta de Bairros"), L("TnMobDMBairro"));
    }
};
KALVO_REGISTER_CLASS(TnMobDCBairro);
