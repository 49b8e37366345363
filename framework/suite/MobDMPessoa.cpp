// The person register: finance persons (clients, suppliers, offices), their contacts and addresses.
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/suite/SuiteDados.h"
#include "framework/suite/SuiteRecurso.h"
#include "framework/suite/SuiteRegistro.h"

namespace
{

// Shared check of the contact, address link and bank account classes. The column name is passed
// separately from the value so that the error points at the right column: the bank account uses it
// for the owner and again for the holder. A null is refused like an unknown code, so callers with
// an optional person must test for null first.
void validarPessoaExiste(const QString &field, const TnField *f)
{
    if (f->IsNull() ||
        !nDMSQLDataSet::PegarTemRegistro(L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN = ?"), {f->AsInteger()}))
        throw EnField(field, L("Pessoa não cadastrada."));
}

} // namespace

// A finance person. INSCFEDERAL is kept without its mask, checked against
// TIPOINSCFEDERAL (1 CPF, 2 CNPJ); SEQUENCIA numbers persons sharing one registration.
class TnMobDMPessoa : public TnDM<TnMobDMPessoa>
{
  public:
    // Built by hand instead of through nSuiteRecursoCadastro, so table, caption, browse, order and
    // menu are each set here.
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = L("PESSOAFINANCEIRO");
        r.Caption = L("Pessoas");
        r.CadCons = L("nMobDCPESSOA");
        r.DefAdic.Ordem = L("CodigoPessoaFin");
        r.Menu({kSuiteHost}, nSuiteCategoria(L("10 Pessoas")), L("Pessoas"), 10);
        r.Campo(L("CODIGOPESSOAFIN")).Label(L("Código")).AutoIncrementar();
        r.Campo(L("NOME")).Label(L("Nome / Razão Social")).Requerido();
        r.Campo(L("APELIDO")).Label(L("Apelido / Nome Fantasia"));
        r.Campo(L("TIPOINSCFEDERAL")).Label(L("Tipo Inscrição")).Combo({L("CPF=1"), L("CNPJ=2")}).Requerido();
        r.Campo(L("INSCFEDERAL")).Label(L("CPF/CNPJ"));
        r.Campo(L("CODIGOEMPRESA"))
            .Label(L("Empresa"))
            .Lookup(L("TnMobDCEmpresaGrupo"), L("CODIGOEMPRESA"), L("NOMEEMPRESA"));
        // An establishment of the company beside it (typed alone, F2 takes both).
        r.Campo(L("CODIGOESTAB"))
            .Label(L("Estabelecimento"))
            .Lookup(L("TnMobDCEstab"), L("CODIGOEMPRESA;CODIGOESTAB"), L("NOMEESTAB"));
        r.Campo(L("DTCADASTRO")).Label(L("Data Cadastro"));
        // CODIGOPESSOA and SEQUENCIA are kept off the form; SEQUENCIA still receives its starting
        // value in nClientDataSetAfterInsert.
        r.Campo(L("CODIGOPESSOA")).Oculto();
        r.Campo(L("SEQUENCIA")).Label(L("Sequência")).Oculto();
        return r;
    }

    // The person's addresses are a page of its form.
    void DepoisConfigurar(TnFormModel &form) override
    {
        TnDMClientDataSet::DepoisConfigurar(form);
        // CODIGOPESSOAFIN ties the detail rows to the person, so both detail classes must keep a
        // column of that name. Contacts have their own class below but are not attached as a page
        // here.
        CriarDetalhe(L("TnMobDMPessoaEndereco"), L("CODIGOPESSOAFIN"), L("Endereços"));
        CriarDetalhe(L("TnMobDMPessoaContaBanc"), L("CODIGOPESSOAFIN"), L("Contas Bancárias"));
    }
    // SEQUENCIA starts at 0 for each new person, and nothing in this class raises it afterwards.
    void nClientDataSetAfterInsert() override
    {
        TnDMClientDataSet::nClientDataSetAfterInsert();
        Campo(L("DTCADASTRO"))->SetAsDate(Nutil::Date());
        Campo(L("SEQUENCIA"))->SetAsInteger(0);
    }
    // Keeps the registration as it was before the user touches it. ValidarDado needs this copy to
    // tell a real change from a record saved with the same number.
    void nClientDataSetBeforeEdit() override
    {
        TnDMClientDataSet::nClientDataSetBeforeEdit();
        FInscricaoLida = Campo(L("INSCFEDERAL"))->AsString();
    }
    // Brings the registration to the form it is stored in, in the call without a field: "12.abc-3"
    // becomes "12ABC3". Letters are kept, not just digits.
    void ConfigurarAutoValor(TnField *sender) override
    {
        TnDMClientDataSet::ConfigurarAutoValor(sender);
        if (sender)
            return;
        TnField *insc = Campo(L("INSCFEDERAL"));
        // A null stays null instead of turning into an empty string.
        if (!insc->IsNull())
            insc->SetAsString(Nutil::LimparStrToAlphaNumeric(insc->AsString()).toUpper());
    }
    // Checks go from name to type to number, because the number can be judged only once the type
    // is known to be 1 or 2. The right to change the registration comes last, after the new number
    // has been accepted.
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        if (Campo(L("NOME"))->AsString().trimmed().isEmpty())
            throw EnField(L("NOME"), L("Informe o nome da pessoa."));
        const int tipo = Campo(L("TIPOINSCFEDERAL"))->AsInteger();
        if (tipo != 1 && tipo != 2)
            throw EnField(L("TIPOINSCFEDERAL"), L("Tipo de inscrição inválido: informe CPF ou CNPJ."));
        nSuiteDados::ValidarInscricao(L("INSCFEDERAL"), tipo, Campo(L("INSCFEDERAL"))->AsString());
        const QString nova = Nutil::LimparStrToAlphaNumeric(Campo(L("INSCFEDERAL"))->AsString());
        // The right is needed only when an existing record had a registration and it now differs.
        // Filling in one that was blank is open to any user who can edit. Both sides lose their
        // mask before the comparison, so "12.345" against "12345" is no change.
        if (nClientDataSet()->State() == dsEdit && !FInscricaoLida.isEmpty() &&
            Nutil::LimparStrToAlphaNumeric(FInscricaoLida) != nova.toUpper() &&
            !nSuiteTemDireito(dirSuiteAlterarInscrFederal()))
            throw EnField(L("INSCFEDERAL"), L("Usuário sem permissão para alterar o CPF/CNPJ de uma pessoa."));
    }
    // The refusal is an exception raised before the delete. It is a plain EnException, not an
    // EnField, because no single column is to blame.
    void nClientDataSetBeforeDelete() override
    {
        TnDMClientDataSet::nClientDataSetBeforeDelete();
        if (!nSuiteTemDireito(dirSuiteExcluirPessoa()))
            throw EnException(L("Usuário sem permissão para excluir pessoas."));
    }

  private:
    // Registration read when the current edit began. It is not cleared on insert and may still
    // hold the number of a person edited earlier, which is why ValidarDado looks at it only in the
    // dsEdit state.
    QString FInscricaoLida;
};
KALVO_REGISTER_CLASS(TnMobDMPessoa);
// A second name for the same class, for callers that ask for it by string; removing it would break
// those that use this spelling.
KALVO_REGISTER_ALIAS(TnMobDMPessoa, "nMobDMPessoa");

// Contacts of a person: TIPOCONTATO 0 to 5 telephones, 7 to 9 e-mails.
class TnMobDMPessoaContato : public TnDM<TnMobDMPessoaContato>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = L("PESSOACONTATO");
        r.Caption = L("Contatos da Pessoa");
        r.Campo(L("CODIGOPESSOAFIN")).Label(L("Pessoa")).Lookup(L("nMobDCPESSOA"), L("CODIGOPESSOAFIN"), L("NOME"));
        r.Campo(L("CODIGOPESSOACONTATO")).Label(L("Seq.")).AutoIncrementar();
        // The list skips 6, and ValidarDado refuses 6 as well. A new type has to be added in both
        // places, and on the right side of 7, from which the value is checked as an e-mail.
        r.Campo(L("TIPOCONTATO"))
            .Label(L("Tipo"))
            .Combo({L("Telefone=0"), L("Celular=1"), L("Fax=2"), L("Telefone Comercial=3"), L("Telefone Recado=4"),
                    L("Outro Telefone=5"), L("E-mail=7"), L("E-mail Documentos=8"), L("E-mail Cobrança=9")});
        r.Campo(L("VALOR")).Label(L("Contato")).Requerido();
        r.Campo(L("MSN")).Label(L("Mensagens")).Combo({L("Não=0"), L("Sim=1")});
        r.Campo(L("EDOC")).Label(L("Recebe Documentos")).Combo({L("Não=0"), L("Sim=1")});
        r.Campo(L("DTCADASTRO")).Label(L("Data Cadastro"));
        return r;
    }
    // Both flags start at 0, so a contact receives documents only after someone turns EDOC on.
    void nClientDataSetAfterInsert() override
    {
        TnDMClientDataSet::nClientDataSetAfterInsert();
        Campo(L("DTCADASTRO"))->SetAsDate(Nutil::Date());
        Campo(L("MSN"))->SetAsInteger(0);
        Campo(L("EDOC"))->SetAsInteger(0);
    }
    // The value is judged by its type, so the type is checked first. Trimming serves the tests
    // alone; the stored text is left as typed.
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        validarPessoaExiste(L("CODIGOPESSOAFIN"), Campo(L("CODIGOPESSOAFIN")));
        const int tipo = Campo(L("TIPOCONTATO"))->AsInteger();
        // The null test is separate because 0 is a valid type, a telephone, and the numeric range
        // could not tell the two apart.
        if (Campo(L("TIPOCONTATO"))->IsNull() || tipo < 0 || tipo > 9 || tipo == 6)
            throw EnField(L("TIPOCONTATO"), L("Tipo de contato inválido."));
        const QString valor = Campo(L("VALOR"))->AsString().trimmed();
        if (tipo >= 7) {
            const qsizetype arroba = valor.indexOf(u'@');
            if (arroba <= 0 || valor.indexOf(u'.', arroba) < arroba + 2 || valor.endsWith(u'.') || valor.contains(u' '))
                throw EnField(L("VALOR"), L("E-mail inválido."));
        } else if (Nutil::LimparStrToInteger(valor).size() < 8) {
            // Punctuation does not count towards the eight digits: "(11) 5555-0000" has ten and
            // passes, "555-0000" has seven and fails. There is no upper limit.
            throw EnField(L("VALOR"), L("Telefone inválido."));
        }
    }
};
KALVO_REGISTER_CLASS(TnMobDMPessoaContato);

// An address; its municipality is named by the IBGE code (CODIGOMUNICIPIO) and must lie in its state.
class TnMobDMEndereco : public TnDM<TnMobDMEndereco>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = L("ENDERECO");
        r.Caption = L("Endereços");
        r.CadCons = L("TnMobDCEndereco");
        r.Menu({kSuiteHost}, nSuiteCategoria(L("30 Localidades")), L("Endereços"), 60);
        // The code is numbered automatically and is what PESSOAENDERECO stores, so one address row
        // can be linked to several persons.
        r.Campo(L("CODIGOENDERECO")).Label(L("Código")).AutoIncrementar();
        r.Campo(L("CODIGOLOGRADORO"))
            .Label(L("Logradouro"))
            .Lookup(L("TnMobDCLogradoro"), L("CODIGOLOGRADORO"), L("NOMELOGRADORO"));
        r.Campo(L("CODIGOBAIRRO")).Label(L("Bairro")).Lookup(L("TnMobDCBairro"), L("CODIGOBAIRRO"), L("NOMEBAIRRO"));
        r.Campo(L("SIGLAESTADO"))
            .Label(L("UF"))
            .Requerido()
            .Lookup(L("TnMobDCEstado"), L("SIGLAESTADO"), L("NOMEESTADO"));
        r.Campo(L("CODIGOMUNICIPIO"))
            .Label(L("Município (IBGE)"))
            .Requerido()
            .Lookup(L("TnMobDCMunicipio"), L("CODIGOMUNICIPIO"), L("NOMEMUNIC"));
        r.Campo(L("CEP")).Label(L("CEP"));
        r.Campo(L("COMPLEMENTO")).Label(L("Complemento"));
        return r;
    }
    // The state is checked before the municipality, which is then checked against that same state.
    // The upper-case copy is used for the checks and is not written back to the record.
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        const QString uf = Campo(L("SIGLAESTADO"))->AsString().toUpper();
        nSuiteDados::ValidarSiglaEstado(L("SIGLAESTADO"), uf);
        nSuiteDados::ValidarMunicipio(L("CODIGOMUNICIPIO"), Campo(L("CODIGOMUNICIPIO"))->AsInteger(), uf);
        const QString cep = Campo(L("CEP"))->AsString();
        // The postal code may be left blank, but once given it must hold exactly eight digits;
        // "01000-000" passes, with or without the hyphen.
        if (!cep.trimmed().isEmpty() && Nutil::LimparStrToInteger(cep).size() != 8)
            throw EnField(L("CEP"), L("CEP inválido."));
    }
};
KALVO_REGISTER_CLASS(TnMobDMEndereco);

// The link of a person to one of its addresses (PADRAO 1: the one documents use).
class TnMobDMPessoaEndereco : public TnDM<TnMobDMPessoaEndereco>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = L("PESSOAENDERECO");
        r.Caption = L("Endereços da Pessoa");
        r.Campo(L("CODIGOPESSOAFIN")).Label(L("Pessoa")).Lookup(L("nMobDCPESSOA"), L("CODIGOPESSOAFIN"), L("NOME"));
        r.Campo(L("CODIGOENDERECO"))
            .Label(L("Endereço"))
            .Lookup(L("TnMobDCEndereco"), L("CODIGOENDERECO"), L("NOMELOGRADORO"));
        // The house number belongs to the link, since the address form has no such field. Two
        // persons in the same street can therefore share an address row and differ here.
        r.Campo(L("NRENDERECO")).Label(L("Número"));
        r.Campo(L("PADRAO")).Label(L("Padrão")).Combo({L("Não=0"), L("Sim=1")});
        return r;
    }
    // New links are not the default, so adding an address leaves the person's current default
    // alone.
    void nClientDataSetAfterInsert() override
    {
        TnDMClientDataSet::nClientDataSetAfterInsert();
        Campo(L("PADRAO"))->SetAsInteger(0);
    }
    // Both ends of the link must exist, the person first and then the address.
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        validarPessoaExiste(L("CODIGOPESSOAFIN"), Campo(L("CODIGOPESSOAFIN")));
        const TnField *e = Campo(L("CODIGOENDERECO"));
        if (e->IsNull() || !nDMSQLDataSet::PegarTemRegistro(L("ENDERECO"), L("CODIGOENDERECO = ?"), {e->AsInteger()}))
            throw EnField(L("CODIGOENDERECO"), L("Endereço não cadastrado."));
    }
    // One default address per person: marking one clears the others, in the same transaction.
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *p, TnClientDataSet *src, TnDelta &d,
                                           TnUpdateKind k) override
    {
        TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(p, src, d, k);
        // Only a saved row marked as default goes on. Deleting or unmarking the default promotes
        // no other address, so a person may be left with none.
        if (k == ukDelete || PegarValorDelta(d, L("PADRAO")).toInt() != 1)
            return;
        // Runs after the row itself is written and excludes it by its code: if person 3 has
        // addresses 7 and 9 and 9 is marked, 7 drops to 0 and 9 keeps its 1. Passing Conexao()
        // puts the statement on the module's own connection, so both changes stand or fall
        // together.
        Nutildb::ExecutarSQLDireto(
            L("update PESSOAENDERECO set PADRAO = 0 where CODIGOPESSOAFIN = ? and CODIGOENDERECO <> ?"),
            {PegarValorDelta(d, L("CODIGOPESSOAFIN")), PegarValorDelta(d, L("CODIGOENDERECO"))}, &Conexao());
    }
};
KALVO_REGISTER_CLASS(TnMobDMPessoaEndereco);

// A bank account of a person (an office's own accounts are what bank reconciliation and own cheques use), at an
// agency; numbered per person, PADRAO 1 the person's default account.
class TnMobDMPessoaContaBanc : public TnDM<TnMobDMPessoaContaBanc>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = L("PESSOACONTABANC");
        r.Caption = L("Contas Bancárias de Pessoas");
        r.CadCons = L("TnMobDCPessoaContaBanc");
        r.Menu({kSuiteHost}, nSuiteCategoria(L("10 Pessoas")), L("Contas Bancárias"), 20);
        r.Campo(L("CODIGOPESSOAFIN")).Label(L("Pessoa")).Lookup(L("nMobDCPESSOA"), L("CODIGOPESSOAFIN"), L("NOME"));
        r.Campo(L("CODIGOCONTABANC")).Label(L("Código")).AutoIncrementar();
        r.Campo(L("DSCONTABANC")).Label(L("Descrição")).Requerido();
        // Stores the agency's internal code; the bank and the agency number are reached through
        // AGENCIA, as the browse below does.
        r.Campo(L("CODIGOAGENCIABANC"))
            .Label(L("Agência"))
            .Requerido()
            .Lookup(L("TDrunvelDCAgencia"), L("CODIGOAGENCIABANC"), L("NOMEAGENCIA"));
        r.Campo(L("NRCONTABANC")).Label(L("Número da Conta")).Requerido();
        r.Campo(L("DGCONTABANC")).Label(L("Dígito"));
        r.Campo(L("TIPOCONTA")).Label(L("Tipo")).Combo({L("Conta Corrente=1"), L("Conta Poupança=2")});
        // The holder is looked up among the same persons as the owner, so CODIGOPESSOAFIN of the
        // chosen row ends up in CODIGOPESSOATITULAR. It may stay empty.
        r.Campo(L("CODIGOPESSOATITULAR"))
            .Label(L("Titular"))
            .Lookup(L("nMobDCPESSOA"), L("CODIGOPESSOAFIN"), L("NOME"));
        r.Campo(L("DTABERTURA")).Label(L("Data Abertura"));
        r.Campo(L("LIMITE")).Label(L("Limite"));
        r.Campo(L("PADRAO")).Label(L("Padrão")).Combo({L("Não=0"), L("Sim=1")});
        return r;
    }
    // A new account is a current account and not the default, until the user says otherwise.
    void nClientDataSetAfterInsert() override
    {
        TnDMClientDataSet::nClientDataSetAfterInsert();
        Campo(L("TIPOCONTA"))->SetAsInteger(1);
        Campo(L("PADRAO"))->SetAsInteger(0);
    }
    // Owner and agency are mandatory and must be registered; the holder is checked only when
    // given. The first failure ends the validation, so the user sees one error at a time.
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        validarPessoaExiste(L("CODIGOPESSOAFIN"), Campo(L("CODIGOPESSOAFIN")));
        const TnField *a = Campo(L("CODIGOAGENCIABANC"));
        if (a->IsNull() || !nDMSQLDataSet::PegarTemRegistro(L("AGENCIA"), L("CODIGOAGENCIABANC = ?"), {a->AsInteger()}))
            throw EnField(L("CODIGOAGENCIABANC"), L("Agência não cadastrada."));
        // Looks for at least one letter or digit, so a number made of punctuation such as "--"
        // counts as missing.
        if (Nutil::LimparStrToAlphaNumeric(Campo(L("NRCONTABANC"))->AsString()).isEmpty())
            throw EnField(L("NRCONTABANC"), L("Informe o número da conta."));
        const TnField *t = Campo(L("CODIGOPESSOATITULAR"));
        // The guard is needed because validarPessoaExiste treats a null as an unknown person and
        // would make the holder mandatory.
        if (!t->IsNull())
            validarPessoaExiste(L("CODIGOPESSOATITULAR"), t);
    }
    // One default account per person: marking one clears the others, in the same transaction.
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *p, TnClientDataSet *src, TnDelta &d,
                                           TnUpdateKind k) override
    {
        TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(p, src, d, k);
        // As with addresses, a deletion or an account not marked as default leaves the other
        // accounts as they are.
        if (k == ukDelete || PegarValorDelta(d, L("PADRAO")).toInt() != 1)
            return;
        // Both columns are needed in the condition because account codes are numbered per person:
        // marking account 2 of person 5 must not touch the accounts of person 8, which may also
        // have a 2.
        Nutildb::ExecutarSQLDireto(
            L("update PESSOACONTABANC set PADRAO = 0 where CODIGOPESSOAFIN = ? and CODIGOCONTABANC <> ?"),
            {PegarValorDelta(d, L("CODIGOPESSOAFIN")), PegarValorDelta(d, L("CODIGOCONTABANC"))}, &Conexao());
    }
};
KALVO_REGISTER_CLASS(TnMobDMPessoaContaBanc);

// Bank accounts known by their person, agency and number.
class TnMobDCPessoaContaBanc : public TnDM<TnMobDCPessoaContaBanc>
{
  public:
    static TnRecursoDM Recurso()
    {
        // The table name is left empty because the rows come from the joined query below, and each
        // column declares its type by hand.
        TnRecursoDM r =
            nSuiteRecursoConsulta(QString(), L("Consulta de Contas Bancárias"), L("TnMobDMPessoaContaBanc"));
        // Left joins keep an account in the list even when its person or agency is not found; the
        // name, bank or agency number is then null. A column added to the select needs its own
        // Campo entry below.
        r.CommandText = L("select C.CODIGOPESSOAFIN, P.NOME, C.CODIGOCONTABANC, C.DSCONTABANC, A.CODIGOBANCO, "
                          "A.NUMEROAGENCIA, C.NRCONTABANC, C.DGCONTABANC from PESSOACONTABANC C left join "
                          "PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = C.CODIGOPESSOAFIN left join AGENCIA A on "
                          "A.CODIGOAGENCIABANC = C.CODIGOAGENCIABANC order by C.CODIGOPESSOAFIN, C.CODIGOCONTABANC");
        r.Indexs = {{L("Pessoa"), L("CodigoPessoaFin;CodigoContaBanc")}, {L("Descrição"), L("DsContaBanc")}};
        r.Campo(L("CODIGOPESSOAFIN")).Label(L("Pessoa")).Tipagem(TnFieldType::Integer);
        r.Campo(L("NOME")).Label(L("Nome")).Tipagem(TnFieldType::String, 100);
        r.Campo(L("CODIGOCONTABANC")).Label(L("Código")).Tipagem(TnFieldType::Integer);
        r.Campo(L("DSCONTABANC")).Label(L("Descrição")).Tipagem(TnFieldType::String, 50);
        r.Campo(L("CODIGOBANCO")).Label(L("Banco")).Tipagem(TnFieldType::Integer);
        r.Campo(L("NUMEROAGENCIA")).Label(L("Agência")).Tipagem(TnFieldType::Integer);
        r.Campo(L("NRCONTABANC")).Label(L("Conta")).Tipagem(TnFieldType::String, 20);
        r.Campo(L("DGCONTABANC")).Label(L("Dígito")).Tipagem(TnFieldType::String, 2);
        return r;
    }
    // The account code repeats from one person to the next, so the person has to be part of the
    // key.
    QString ChavePrimaria() const override { return L("CODIGOPESSOAFIN;CODIGOCONTABANC"); }
};
KALVO_REGISTER_CLASS(TnMobDCPessoaContaBanc);

// Browses of persons and addresses.
class nMobDCPESSOA : public TnDM<nMobDCPESSOA>
{
  public:
    // Lookup source for the person fields of contacts, address links and bank accounts, which take
    // CODIGOPESSOAFIN and NOME from it; those two columns must remain.
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoConsulta(L("PESSOAFINANCEIRO"), L("Consulta de Pessoas"), L("TnMobDMPESSOA"));
        r.Campo(L("CODIGOPESSOAFIN")).Label(L("Código"));
        r.Campo(L("NOME")).Label(L("Nome / Razão Social"));
        r.Campo(L("APELIDO")).Label(L("Apelido"));
        r.Campo(L("TIPOINSCFEDERAL")).Label(L("Tipo")).Combo({L("CPF=1"), L("CNPJ=2")});
        r.Campo(L("INSCFEDERAL")).Label(L("CPF/CNPJ"));
        return r;
    }
};
KALVO_REGISTER_CLASS(nMobDCPESSOA);
// Lets the class be found under the Tn spelling as well, while the lookups above use the name
// nMobDCPESSOA.
KALVO_REGISTER_ALIAS(nMobDCPESSOA, "TnMobDCPESSOA");

// Lookup source for the address of a person. TnMobDMPessoaEndereco shows NOMELOGRADORO from it, a
// column that comes from the join and not from ENDERECO.
class TnMobDCEndereco : public TnDM<TnMobDCEndereco>
{
  public:
    static TnRecursoDM Recurso()
    {
        // An address is known by its street, district and city, not by its code.
        TnRecursoDM r = nSuiteRecursoConsulta(QString(), L("Consulta de Endereços"), L("TnMobDMEndereco"));
        // Street and district are optional on an address, so inner joins would hide those without
        // them. The municipality is joined by its IBGE code alone, although MUNICIPIO has a
        // different key; two municipalities sharing that code would list the address twice.
        r.CommandText = L("select E.CODIGOENDERECO, L.NOMELOGRADORO, B.NOMEBAIRRO, M.NOMEMUNIC, E.SIGLAESTADO, E.CEP, "
                          "E.COMPLEMENTO from ENDERECO E left join LOGRADORO L on L.CODIGOLOGRADORO = "
                          "E.CODIGOLOGRADORO left join BAIRRO B on B.CODIGOBAIRRO = E.CODIGOBAIRRO left join "
                          "MUNICIPIO M on M.CODIGOMUNICIPIO = E.CODIGOMUNICIPIO order by E.CODIGOENDERECO");
        r.Indexs = {{L("Código"), L("CodigoEndereco")}, {L("Logradouro"), L("NomeLogradoro")}};
        r.Campo(L("CODIGOENDERECO")).Label(L("Código")).Tipagem(TnFieldType::Integer);
        r.Campo(L("NOMELOGRADORO")).Label(L("Logradouro")).Tipagem(TnFieldType::String, 100);
        r.Campo(L("NOMEBAIRRO")).Label(L("Bairro")).Tipagem(TnFieldType::String, 60);
        r.Campo(L("NOMEMUNIC")).Label(L("Município")).Tipagem(TnFieldType::String, 60);
        r.Campo(L("SIGLAESTADO")).Label(L("UF")).Tipagem(TnFieldType::String, 2);
        r.Campo(L("CEP")).Label(L("CEP")).Tipagem(TnFieldType::String, 10);
        r.Campo(L("COMPLEMENTO")).Label(L("Complemento")).Tipagem(TnFieldType::String, 60);
        return r;
    }
    // Stated explicitly, as the resource names no table of its own; the address code is enough
    // while each join finds at most one row.
    QString ChavePrimaria() const override { return L("CODIGOENDERECO"); }
};
KALVO_REGISTER_CLASS(TnMobDCEndereco);
