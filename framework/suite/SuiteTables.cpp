// Tables of the suite's person, company, place, bank and option registers that the finance modules read.
#include "framework/data/Schema.h"

// Declarations are laid out one column per line, like the tables they describe.
// clang-format off
namespace {

// ---- Places -------------------------------------------------------------

TnTableDeclarer declPais([] {
    return TnTableDef("PAIS")
        .Integer("CODIGOPAIS", true)
        .String("NOMEPAIS", 60, true)
        .Key({"CODIGOPAIS"});
});

// ESTADOBRASIL 1 marks a state of Brazil; other rows stand for foreign places
// of the country CODIGOPAIS.
TnTableDeclarer declEstado([] {
    return TnTableDef("ESTADO")
        .String("SIGLAESTADO", 2, true)
        .String("NOMEESTADO", 60, true)
        .Integer("CODIGOIBGE")
        .SmallInt("ESTADOBRASIL", true).Default("1")
        .Integer("CODIGOPAIS")
        .String("MASCINSCRESTAD", 30)
        .Key({"SIGLAESTADO"});
});

// A municipality is addressed by state and the suite's own number within the
// state (CODIGOMUNIC); CODIGOMUNICIPIO is the single code that addresses point
// to; CODIGORAIS is the 7-digit IBGE code the NFS-e documents carry.
TnTableDeclarer declMunicipio([] {
    return TnTableDef("MUNICIPIO")
        .String("SIGLAESTADO", 2, true)
        .SmallInt("CODIGOMUNIC", true)
        .Integer("CODIGOMUNICIPIO", true)
        .String("NOMEMUNIC", 60, true)
        .Integer("CODIGORAIS")
        .Integer("CODIGOFEDERAL")
        .Integer("CODIGOESTAD")
        .String("CODIGOSECUND", 20)
        .Numeric("VALORMINISSRETIDO", 18, 2)
        .SmallInt("INTEGRARNFSEAPITERC").Default("0")
        .Key({"SIGLAESTADO", "CODIGOMUNIC"})
        .Index("IXMUNICIPIOCODIGO", {"CODIGOMUNICIPIO"}, true)
        .Index("IXMUNICIPIORAIS", {"CODIGORAIS"});
});

// Street types of establishment addresses.
TnTableDeclarer declTipoLogradouro([] {
    return TnTableDef("TIPOLOGRADOURO")
        .Integer("CODIGOTIPOLOGRAD", true)
        .String("DESCRTIPOLOGRAD", 30, true)
        .Key({"CODIGOTIPOLOGRAD"});
});

// Person addresses: street type, street and district registers, the address
// itself, and the link of a person to its addresses (PADRAO 1: the default one).
TnTableDeclarer declTipoLogradoro([] {
    return TnTableDef("TIPOLOGRADORO")
        .Integer("CODIGOTIPOLOGRADORO", true)
        .String("DSTIPOLOGRADORO", 30, true)
        .Key({"CODIGOTIPOLOGRADORO"});
});

TnTableDeclarer declLogradoro([] {
    return TnTableDef("LOGRADORO")
        .Integer("CODIGOLOGRADORO", true)
        .Integer("CODIGOTIPOLOGRADORO")
        .String("NOMELOGRADORO", 100, true)
        .Key({"CODIGOLOGRADORO"});
});

TnTableDeclarer declBairro([] {
    return TnTableDef("BAIRRO")
        .Integer("CODIGOBAIRRO", true)
        .String("NOMEBAIRRO", 60, true)
        .Key({"CODIGOBAIRRO"});
});

TnTableDeclarer declEndereco([] {
    return TnTableDef("ENDERECO")
        .Integer("CODIGOENDERECO", true)
        .Integer("CODIGOLOGRADORO")
        .Integer("CODIGOBAIRRO")
        .Integer("CODIGOMUNICIPIO")
        .String("SIGLAESTADO", 2)
        .String("CEP", 10)
        .String("COMPLEMENTO", 60)
        .Key({"CODIGOENDERECO"});
});

TnTableDeclarer declPessoaEndereco([] {
    return TnTableDef("PESSOAENDERECO")
        .Integer("CODIGOPESSOAFIN", true)
        .Integer("CODIGOENDERECO", true)
        .SmallInt("PADRAO", true).Default("0")
        .Integer("NRENDERECO")
        .Key({"CODIGOPESSOAFIN", "CODIGOENDERECO"});
});

// The addresses of the finance persons, one row per person and address, with
// the street, district and municipality spelt out. PADRAO 1 marks the default one.
TnViewDeclarer declVEndereco(
    QStringLiteral("VENDERECO"),
    QStringLiteral("SELECT PE.CODIGOPESSOAFIN AS CODIGOPESSOAFIN, PE.CODIGOENDERECO AS CODIGOENDERECO, "
                   "PE.PADRAO AS PADRAO, TL.DSTIPOLOGRADORO AS LOGRADOURO, L.NOMELOGRADORO AS ENDERECO, "
                   "PE.NRENDERECO AS NUMERO, EN.COMPLEMENTO AS COMPLEMENTO, B.NOMEBAIRRO AS BAIRRO, "
                   "EN.SIGLAESTADO AS SIGLAESTADO, M.CODIGOMUNIC AS CODIGOMUNIC, "
                   "EN.CODIGOMUNICIPIO AS CODIGOMUNICIPIO, M.NOMEMUNIC AS NOMEMUNIC, EN.CEP AS CEP "
                   "FROM PESSOAENDERECO PE "
                   "JOIN ENDERECO EN ON EN.CODIGOENDERECO = PE.CODIGOENDERECO "
                   "LEFT JOIN LOGRADORO L ON L.CODIGOLOGRADORO = EN.CODIGOLOGRADORO "
                   "LEFT JOIN TIPOLOGRADORO TL ON TL.CODIGOTIPOLOGRADORO = L.CODIGOTIPOLOGRADORO "
                   "LEFT JOIN BAIRRO B ON B.CODIGOBAIRRO = EN.CODIGOBAIRRO "
                   "LEFT JOIN MUNICIPIO M ON M.CODIGOMUNICIPIO = EN.CODIGOMUNICIPIO"));

// ---- Persons ------------------------------------------------------------

// The finance person: clients, suppliers and the offices themselves (an office
// is the person with the office's code). CODIGOPESSOA links it to the suite's
// person register (PESSOA). SEQUENCIA numbers persons sharing one federal
// registration.
TnTableDeclarer declPessoaFinanceiro([] {
    return TnTableDef("PESSOAFINANCEIRO")
        .Integer("CODIGOPESSOAFIN", true)
        .SmallInt("CODIGOEMPRESA")
        .SmallInt("CODIGOESTAB")
        .Integer("CODIGOPESSOA")
        .String("NOME", 100, true)
        .String("APELIDO", 100)
        .SmallInt("TIPOINSCFEDERAL")
        .String("INSCFEDERAL", 18)
        .Date("DTCADASTRO")
        .SmallInt("SEQUENCIA", true).Default("0")
        .Key({"CODIGOPESSOAFIN"})
        .Index("IXPESSOAFININSCFEDERALSEQ", {"INSCFEDERAL", "SEQUENCIA"})
        .Index("IXPESSOAFINPESSOA", {"CODIGOPESSOA"});
});

// Contacts of a finance person: TIPOCONTATO 0 to 5 are telephones, 7 to 9 e-mails.
TnTableDeclarer declPessoaContato([] {
    return TnTableDef("PESSOACONTATO")
        .Integer("CODIGOPESSOAFIN", true)
        .Integer("CODIGOPESSOACONTATO", true)
        .SmallInt("TIPOCONTATO", true)
        .String("VALOR", 200, true)
        .SmallInt("MSN").Default("0")
        .SmallInt("EDOC").Default("0")
        .Date("DTCADASTRO")
        .Key({"CODIGOPESSOAFIN", "CODIGOPESSOACONTATO"});
});

// Bank accounts of a finance person. The column order is the one the office
// renumbering copies rows in.
TnTableDeclarer declPessoaContaBanc([] {
    return TnTableDef("PESSOACONTABANC")
        .Integer("CODIGOPESSOAFIN", true)
        .Integer("CODIGOCONTABANC", true)
        .Integer("CODIGOPESSOATITULAR")
        .SmallInt("TIPOCONTA", true).Default("1")
        .Integer("CODIGOAGENCIABANC")
        .String("NRCONTABANC", 20)
        .String("DGCONTABANC", 2)
        .String("DSCONTABANC", 50)
        .Date("DTABERTURA")
        .Numeric("LIMITE", 18, 2)
        .SmallInt("PADRAO", true).Default("0")
        .Key({"CODIGOPESSOAFIN", "CODIGOCONTABANC"});
});

// The billing address of a client, when it differs from the client's own.
// Its CODIGOMUNIC is the municipality's CODIGOMUNICIPIO.
TnTableDeclarer declClienteCobranca([] {
    return TnTableDef("CLIENTECOBRANCA")
        .Integer("CODIGOCLIENTE", true)
        .String("LOGRADCOBRANCA", 30)
        .String("ENDERECOCOBRANCA", 100)
        .Integer("NUMENDERCOBRANCA")
        .String("COMPLENDERCOBRANCA", 60)
        .String("BAIRROENDERCOBRANCA", 60)
        .String("CEPENDERCOBRANCA", 10)
        .Integer("CODIGOMUNIC")
        .Key({"CODIGOCLIENTE"});
});

// The suite's shared person register (the counterparts of fiscal entries).
TnTableDeclarer declPessoa([] {
    return TnTableDef("PESSOA")
        .Integer("CODIGOPESSOA", true)
        .String("NOMEPESSOA", 100, true)
        .SmallInt("TIPOINSCR")
        .String("INSCRFEDERAL", 18)
        .SmallInt("SEQUENCIA", true).Default("0")
        .String("LOGRADPESSOA", 30)
        .String("ENDERECOPESSOA", 100)
        .String("NUMENDERPESSOA", 10)
        .String("COMPLENDERPESSOA", 60)
        .String("BAIRROENDERPESSOA", 60)
        .String("SIGLAESTADO", 2)
        .SmallInt("CODIGOMUNIC")
        .String("CEPENDERPESSOA", 10)
        .String("DDDFONE", 4)
        .String("NUMEROFONE", 15)
        .SmallInt("TIPOFORNECEDOR").Default("0")
        .Numeric("ALIQSIMPLESNACIONAL", 18, 6)
        .SmallInt("PRODUTRURAL").Default("0")
        .String("INSCRPROD", 25)
        .String("INSCRESTAD", 25)
        .String("INSCRMUNIC", 20)
        .String("EMAIL", 200)
        .String("PAGINAINTERNET", 100)
        .Key({"CODIGOPESSOA"})
        .Index("IXPESSOAINSCRFEDERAL", {"INSCRFEDERAL", "SIGLAESTADO"});
});

// Commercial contacts of the suite's catalogue (read only by the finance modules).
TnTableDeclarer declContatoComercial([] {
    return TnTableDef("CONTATOCOMERCIAL")
        .Integer("CODIGOCONTATOCOM", true)
        .String("NOMECONTATOCOM", 100, true)
        .Key({"CODIGOCONTATOCOM"});
});

// ---- Companies and offices ----------------------------------------------

TnTableDeclarer declEmpresa([] {
    return TnTableDef("EMPRESA")
        .SmallInt("CODIGOEMPRESA", true)
        .String("NOMEEMPRESA", 100, true)
        .Key({"CODIGOEMPRESA"});
});

// An establishment of a company: its registrations, address and contacts, and
// the holiday table its due dates follow.
TnTableDeclarer declEstab([] {
    return TnTableDef("ESTAB")
        .SmallInt("CODIGOEMPRESA", true)
        .SmallInt("CODIGOESTAB", true)
        .String("NOMEESTAB", 100, true)
        .String("NOMEESTABCOMPLETO", 150)
        .String("NOMEFANTASIA", 100)
        .SmallInt("TIPOINSCR")
        .String("INSCRFEDERAL", 18)
        .String("INSCRESTAD", 25)
        .String("INSCRMUNIC", 20)
        .Integer("CODIGOTIPOLOGRAD")
        .String("ENDERECOESTAB", 100)
        .String("NUMENDERESTAB", 10)
        .String("COMPLENDERESTAB", 60)
        .String("BAIRROENDERESTAB", 60)
        .String("CEPENDERESTAB", 10)
        .String("SIGLAESTADO", 2)
        .SmallInt("CODIGOMUNIC")
        .String("DDDFONE", 4)
        .String("NUMEROFONE", 15)
        .String("EMAIL", 200)
        .String("PAGINAINTERNET", 100)
        .Date("DATAINICIOATIV")
        .String("CODIGOATIVFEDERAL", 9)
        .String("CODIGOATIVMUNIC", 20)
        .Integer("CODIGOTABFERIADO")
        .Key({"CODIGOEMPRESA", "CODIGOESTAB"})
        .Index("IXESTABINSCRFEDERAL", {"INSCRFEDERAL"});
});

// The accounting office: its company and establishment, the dates within which
// users without the billing right may issue invoices, and its default
// municipal taxation code.
TnTableDeclarer declEscritorio([] {
    return TnTableDef("ESCRITORIO")
        .Integer("CODIGOESCRIT", true)
        .String("NOMEESCRIT", 100, true)
        .SmallInt("CODIGOEMPRESA")
        .SmallInt("CODIGOESTAB")
        .Date("DATAINICIALFATUSU")
        .Date("DATAFINALFATUSU")
        .String("CODIGOTRIBMUNICSERVICO", 20)
        .Key({"CODIGOESCRIT"});
});

// ---- Banks --------------------------------------------------------------

// POSTOBENEFICIARIO "1": the bank's boletos carry the beneficiary's post.
TnTableDeclarer declBanco([] {
    return TnTableDef("BANCO")
        .SmallInt("CODIGOBANCO", true)
        .String("NOMEBANCO", 60, true)
        .Char("POSTOBENEFICIARIO", 1).Default("'0'")
        .Key({"CODIGOBANCO"});
});

// An agency is known by bank and agency number; CODIGOAGENCIABANC is the
// single code that bank accounts and cheques refer to.
TnTableDeclarer declAgencia([] {
    return TnTableDef("AGENCIA")
        .Integer("CODIGOAGENCIABANC", true)
        .SmallInt("CODIGOBANCO", true)
        .Integer("NUMEROAGENCIA", true)
        .String("DIGITOAGENCIA", 2)
        .String("NOMEAGENCIA", 60)
        .Key({"CODIGOAGENCIABANC"})
        .Index("IXAGENCIABANCONUMERO", {"CODIGOBANCO", "NUMEROAGENCIA"}, true);
});

// ---- Options, calendars and catalogues -----------------------------------

// System options: one row for the whole database.
TnTableDeclarer declOpcaoSistema([] {
    return TnTableDef("OPCAOSISTEMA")
        .SmallInt("CODIGOOPCAOSISTEMA", true).Default("1")
        .SmallInt("TIPOCONTROLECAIXA").Default("1")
        .SmallInt("VENCIMENTOIRRF").Default("1")
        .SmallInt("VENCIMENTOPISCOFINSCSLL").Default("1")
        .SmallInt("RETENCOESFIN")
        .Key({"CODIGOOPCAOSISTEMA"});
});

// Holiday tables: an establishment names one (CODIGOTABFERIADO); due dates
// falling on its holidays move to a working day.
TnTableDeclarer declTabFeriado([] {
    return TnTableDef("TABFERIADO")
        .Integer("CODIGOTABFERIADO", true)
        .String("DESCRTABFERIADO", 60, true)
        .Key({"CODIGOTABFERIADO"});
});

TnTableDeclarer declFeriado([] {
    return TnTableDef("FERIADO")
        .Integer("CODIGOTABFERIADO", true)
        .Date("DATAFERIADO", true)
        .String("DESCRFERIADO", 60)
        .Key({"CODIGOTABFERIADO", "DATAFERIADO"});
});

// The municipal service list of each city (the codes an invoice item or a
// contract names as its municipal service).
TnTableDeclarer declServicoMunicipal([] {
    return TnTableDef("SERVICOMUNICIPAL")
        .String("SIGLAESTADO", 2, true)
        .SmallInt("CODIGOMUNIC", true)
        .String("CODIGO", 15, true)
        .String("DESCRSERVICOMUNICIPAL", 250, true)
        .Key({"SIGLAESTADO", "CODIGOMUNIC", "CODIGO"});
});

// The tax catalogue: a collection code and its variation.
TnTableDeclarer declImposto([] {
    return TnTableDef("IMPOSTO")
        .Integer("CODIGOIMPOSTO", true)
        .SmallInt("VARIACAOIMPOSTO", true).Default("0")
        .String("DESCRIMPOSTO", 100, true)
        .SmallInt("PERIODOAPURACAO")
        .String("CODIGOGRUPOIMPOSTO", 10)
        .SmallInt("CODIGOMOEDA")
        .SmallInt("VCTOSABDOMFER").Default("0")
        .Integer("CODIGOIMPOSTODCTF")
        .SmallInt("VARIACAOIMPOSTODCTF")
        .SmallInt("PERIODOAPURACAODCTF")
        .Key({"CODIGOIMPOSTO", "VARIACAOIMPOSTO"});
});

// Items of the suite's document protocols; an invoice or receivable sent in a
// protocol names its item (CODIGOPROTOCOLO, SEQITEMPRO).
TnTableDeclarer declProtocoloItem([] {
    return TnTableDef("PROTOCOLOITEM")
        .BigInt("CODIGOPROTOCOLO", true)
        .Integer("SEQITEMPRO", true)
        .SmallInt("CANCELADO", true).Default("0")
        .Key({"CODIGOPROTOCOLO", "SEQITEMPRO"});
});

// ---- The billing cash book and payables of the suite's cash module --------

// A cash entry: money received from a client or paid by the office on one
// date; its items are the billing module's CAIXAITEM rows.
TnTableDeclarer declCaixa([] {
    return TnTableDef("CAIXA")
        .Integer("CODIGOESCRIT", true)
        .Integer("SEQLCTO", true)
        .Date("DATALCTO", true)
        .Integer("CODIGOCLIENTE")
        .SmallInt("CODIGOCAIXACONTA")
        .Integer("CODIGOCAIXAPLANO")
        .Numeric("VALORLCTO", 18, 2, true).Default("0")
        .Key({"CODIGOESCRIT", "SEQLCTO"});
});

// A payable of the cash module (STATUSCP 3: fully paid) and its payments.
TnTableDeclarer declContaPagar([] {
    return TnTableDef("CONTAPAGAR")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGOPESSOA", true)
        .String("NUMERODCTOCP", 20, true)
        .Numeric("VALORCP", 18, 2, true).Default("0")
        .Date("DATAVCTOCP")
        .SmallInt("STATUSCP", true).Default("1")
        .Integer("CODIGOCAIXAPLANO")
        .Key({"CODIGOESCRIT", "CODIGOPESSOA", "NUMERODCTOCP"});
});

// CHAVERELACCAIXA ties a payment to the cash entry it was booked from.
TnTableDeclarer declContaPaga([] {
    return TnTableDef("CONTAPAGA")
        .Integer("CODIGOESCRIT", true)
        .Integer("CODIGOPESSOA", true)
        .String("NUMERODCTOCP", 20, true)
        .SmallInt("SEQCP", true)
        .Date("DATAPGTOCP", true)
        .Numeric("VALORPGTOCP", 18, 2, true).Default("0")
        .Numeric("MULTAPGTOCP", 18, 2).Default("0")
        .Numeric("JUROPGTOCP", 18, 2).Default("0")
        .Numeric("DESCONTOPGTOCP", 18, 2).Default("0")
        .String("NUMEROCHEQUEEMITIDO", 20)
        .Integer("CODIGODPTOESCRIT")
        .String("OBSERVPGTO", 100)
        .SmallInt("CODIGOCAIXACONTA")
        .Integer("CODIGOCAIXAPLANOCP")
        .Integer("CODIGOCAIXAPLANOCPMULTA")
        .Integer("CODIGOCAIXAPLANOCPJURO")
        .Integer("CODIGOCAIXAPLANOCPDCTO")
        .String("CHAVERELACCAIXA", 31)
        .Key({"CODIGOESCRIT", "CODIGOPESSOA", "NUMERODCTOCP", "SEQCP"})
        .Index("IXCONTAPAGACAIXA", {"CODIGOESCRIT", "CHAVERELACCAIXA"});
});

// ---- Currencies of the billing host ---------------------------------------

// A fixed service may be priced in a currency; TIPOCOTACAO tells which day's
// quote applies to a value: 1 the reference date itself, 2 the first day of
// its month, any other value the first of January of its year.
TnTableDeclarer declMoeda([] {
    return TnTableDef("MOEDA")
        .SmallInt("CODIGOMOEDA", true)
        .String("NOMEMOEDA", 60, true)
        .SmallInt("TIPOCOTACAO").Default("1")
        .Key({"CODIGOMOEDA"});
});

TnTableDeclarer declCotacao([] {
    return TnTableDef("COTACAO")
        .SmallInt("CODIGOMOEDA", true)
        .Date("DATACOTACAO", true)
        .Numeric("VALORCOTACAO", 18, 6, true)
        .Key({"CODIGOMOEDA", "DATACOTACAO"});
});

} // namespace
// clang-format on
